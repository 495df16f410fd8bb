// Runs one of the built programs as a user would, through the shell, in a
// temporary directory, and captures its exit status and output. The tests
// that use it define CONDOTTO_BIN_DIR (the build's bin folder).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/fixtures.h"

namespace fixtures {

struct ToolOutcome {
    int status;  // exit status; -1 when the program did not exit normally
    std::string out, err;
};

// The whole content of a file, byte for byte ("" when it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs program (a name in the build's bin folder) with args, a shell
// fragment, in dir; env is a shell prefix of variable settings ("LANG=C").
inline ToolOutcome runProgram(const TempDir& dir, const std::string& program, const std::string& args,
                              const std::string& env = "") {
    const std::string command = "cd '" + dir.path.string() + "' && " + env + " '" + CONDOTTO_BIN_DIR "/" + program +
                                "' " + args + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir.path / "out.txt"), slurp(dir.path / "err.txt")};
}

} // namespace fixtures
