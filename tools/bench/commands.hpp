// The commands of checkers-bench: perft in perft_command.cpp; bench, movetime and selfplay in
// engine_commands.cpp.
#pragma once

#include <span>
#include <string_view>

namespace checkers::bench {

// Each takes the arguments after the command's name and returns the process exit status.
int perft_command(std::span<const std::string_view> args);
int bench_command(std::span<const std::string_view> args);
int movetime_command(std::span<const std::string_view> args);
int selfplay_command(std::span<const std::string_view> args);

}  // namespace checkers::bench
