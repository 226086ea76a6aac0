// record_arguments <file> <exit code> [arguments...]: writes the arguments, one a
// line in UTF-8, to the file, then ends with the exit code.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 100;
  std::string text;
  for (int i = 3; i < argc; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), length, nullptr, nullptr);
    arg.pop_back();
    text += arg + "\n";
  }
  FILE* file = _wfopen(argv[1], L"wb");
  if (!file) return 101;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return static_cast<int>(std::wcstol(argv[2], nullptr, 10));
}
