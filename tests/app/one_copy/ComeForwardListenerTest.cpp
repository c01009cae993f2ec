/*
 * Tests a listener on a Unix-domain socket that runs an action for each request, and the asking
 * side, which tells whether an answer came. Each listener is started in a temporary folder under
 * one relative name and asked from the same process, so it must be able to answer while the test
 * waits inside askToComeForward(); the counter its action raises is atomic for that reason. The
 * message reader is tested apart, on plain strings.
 */
#include "app/one_copy/ComeForwardListener.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <unistd.h>
#include <atomic>

#include <cstring>
#include <filesystem>

#include "app/one_copy/ComeForwardMessage.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

const std::string socketName = ".kestrune.sock";

TEST(ComeForwardListener, AnswersEachRequestAndRunsItsAction) {
  WorkingDirectory wd;
  std::atomic<int> requests{0};
  const ComeForwardListener listener(socketName, [&] { ++requests; });
  ASSERT_TRUE(listener.listening());
  EXPECT_TRUE(askToComeForward(socketName, 2s));
  EXPECT_TRUE(askToComeForward(socketName, 2s));
  // Read without waiting, so both actions must have run by the time their requests were answered.
  EXPECT_EQ(requests, 2);
}

TEST(ComeForwardListener, SocketIsTheUsersAloneAndGoesWithTheListener) {
  WorkingDirectory wd;
  {
    const ComeForwardListener listener(socketName, [] {});
    struct stat info {};
    ASSERT_EQ(stat(wd.file(socketName).c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // st_mode holds the file type as well; the mask leaves the permission bits, here read and
    // write for the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  EXPECT_FALSE(fileExists(wd.file(socketName)));
  EXPECT_FALSE(askToComeForward(socketName, 1s));
}

// A socket left by a program that crashed is replaced.
TEST(ComeForwardListener, ReplacesASocketLeftBehind) {
  WorkingDirectory wd;
  {
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketName.c_str());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound socket does not remove its file, so the name stays with nobody behind it, as
    // after a crash.
    close(stale);
  }
  EXPECT_FALSE(askToComeForward(socketName, 1s));
  std::atomic<int> requests{0};
  const ComeForwardListener listener(socketName, [&] { ++requests; });
  EXPECT_TRUE(askToComeForward(socketName, 2s));
  EXPECT_EQ(requests, 1);
}

// The name is relative, so a folder whose path is longer than a socket
// address can hold still works.
TEST(ComeForwardListener, WorksInAFolderOfALongPath) {
  WorkingDirectory wd;
  // Two names of 120 letters make a path of over 240 bytes, while sun_path holds about a hundred.
  const std::string deep = wd.file(std::string(120, 'd') + "/" + std::string(120, 'e'));
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  std::atomic<int> requests{0};
  {
    const ComeForwardListener listener(socketName, [&] { ++requests; });
    EXPECT_TRUE(askToComeForward(socketName, 2s));
  }
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(fileExists(deep + "/" + socketName));
}

// A peer that connects and never speaks neither runs the action nor keeps
// the listener from answering the next one.
TEST(ComeForwardListener, SilentPeerIsDroppedAndTheNextOneAnswered) {
  WorkingDirectory wd;
  std::atomic<int> requests{0};
  const ComeForwardListener listener(socketName, [&] { ++requests; });
  const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketName.c_str());
  ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The silent peer connected first and is still open, so this request gets a longer limit than
  // the 2s used elsewhere.
  EXPECT_TRUE(askToComeForward(socketName, 3s));
  close(silent);
  EXPECT_EQ(requests, 1);
}

// Any beginning of the expected text is incomplete, even an empty one; a byte that differs, or one
// after the line feed, makes it wrong. The second argument replaces the request as the text
// expected.
TEST(ComeForwardMessage, ReadsTheRequestWholeOrInPieces) {
  using ComeForwardMessage::Reading;
  EXPECT_EQ(ComeForwardMessage::read("come forward\n"), Reading::whole);
  EXPECT_EQ(ComeForwardMessage::read("come"), Reading::incomplete);
  EXPECT_EQ(ComeForwardMessage::read(""), Reading::incomplete);
  EXPECT_EQ(ComeForwardMessage::read("come back\n"), Reading::wrong);
  EXPECT_EQ(ComeForwardMessage::read("come forward\nmore"), Reading::wrong);
  EXPECT_EQ(ComeForwardMessage::read("ok\n", ComeForwardMessage::reply), Reading::whole);
}

// Here there is not even a socket file, unlike the test with one left behind.
TEST(ComeForwardListener, NobodyListeningIsNoAnswer) {
  WorkingDirectory wd;
  EXPECT_FALSE(askToComeForward(socketName, 1s));
}

}  // namespace
