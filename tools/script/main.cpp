// velmora-script LANGUAGE FILE: compiles and runs a script file, writing what it shows to
// standard output in UTF-8, one line each. Exit status 0 on success, 1 after an error line,
// 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "base/ustring.h"
#include "script/fs_runner.h"
#include "script/fs_startup.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: velmora-script LANGUAGE FILE\n", stderr);
    return 2;
  }
#ifdef _WIN32
  // Line feeds stay line feeds, as on every other system.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  StartScriptEngine();
  int status;
  {
    TfsScriptRunner runner([](const String& line) {
      std::string text = StringToUtf8(line) + "\n";
      std::fwrite(text.data(), 1, text.size(), stdout);
    });
    status = runner.Run(Utf8ToString(argv[1]), Utf8ToString(argv[2]));
  }
  StopScriptEngine();
  std::fflush(stdout);
  return status;
}
