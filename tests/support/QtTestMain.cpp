#include "tests/support/QtTestMain.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
    std::map<std::string, TestSupport::TQtTestRun>& Tests()
    {
        // Filled by the files' static initialisers, which may run before any other static of this file.
        static std::map<std::string, TestSupport::TQtTestRun> tests;
        return tests;
    }

    std::string FileBaseName(const std::string& path)
    {
        const auto slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        return name.substr(0, name.find('.'));
    }
} // namespace

namespace TestSupport
{
    bool AddQtTest(const char* sourcePath, TQtTestRun run)
    {
        const std::string name = FileBaseName(sourcePath);
        if (!Tests().emplace(name, run).second) {
            std::fprintf(stderr, "Two Qt Test files named %s in one program\n", name.c_str());
            std::abort();
        }
        return true;
    }
} // namespace TestSupport

int main(int argc, char* argv[])
{
    const auto found = argc > 1 ? Tests().find(argv[1]) : Tests().end();
    if (found == Tests().end()) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test options]\nTests:", argv[0]);
        for (const auto& [name, run] : Tests()) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The test sees the command line without its name, as it did when it was a program of its own.
    std::vector<char*> args {argv[0]};
    args.insert(args.end(), argv + 2, argv + argc + 1);
    return found->second(argc - 1, args.data());
}
