/*
 * Hands a tool's work only a checked number of arguments and turns its exceptions into an exit
 * status.
 */
#include "tools/common/tool_main.h"

#include <exception>
#include <iostream>

namespace tools {

int tool_main(int argc, char** argv, const ToolUsage& usage,
              const std::function<void(const std::vector<std::string>& arguments)>& work) {
    // Skips the program name only when argc is above 0, so an empty argv gives an empty list and
    // not a range starting past its end.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (arguments.size() != usage.arguments) {
        std::cerr << "usage: " << usage.usage << '\n';
        return 2;
    }
    try {
        work(arguments);
    } catch (const std::exception& e) {
        std::cerr << usage.name << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tools
