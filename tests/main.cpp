// The suite that needs no display: the toolkit's base layer only.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/socket.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 2;
  wxSocketBase::Initialize();
  const int result = RUN_ALL_TESTS();
  wxSocketBase::Shutdown();
  return result;
}
