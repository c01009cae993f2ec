#pragma once
// A fresh folder that is removed with everything in it at the end of a test.
// WorkingDirectory also makes it the process's current directory, since the
// program names all its files relative to it.

#include <string>
#include <vector>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return root; }
  std::string file(const std::string& relative) const { return root + "/" + relative; }

 private:
  std::string root;
};

class WorkingDirectory {
 public:
  WorkingDirectory();
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  const std::string& path() const { return dir.path(); }
  std::string file(const std::string& relative) const { return dir.file(relative); }

 private:
  TempDir dir;
  std::string previous;
};

// Whole-file helpers for fixtures.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

// Makes below root what no file can be made in, and names it: a path that
// does not exist, a plain file, and a folder readable only — left out of the
// names for root, whom permission bits do not stop, though it is made.
std::vector<std::string> makeUnwritableFolders(const TempDir& root);
