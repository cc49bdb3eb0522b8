// The main() of a tool that takes a fixed number of arguments: with another number it
// prints "usage: <usage>" and ends with status 2; an exception from the work is printed
// after the tool's name and ends with status 1; otherwise the status is 0.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct ToolUsage {
    std::string_view name;   // before a failure's message
    std::string_view usage;  // the program and its arguments, as the usage line shows them
    std::size_t arguments;   // how many it takes
};

int tool_main(int argc, char** argv, const ToolUsage& usage,
              const std::function<void(const std::vector<std::string>& arguments)>& work);

}  // namespace tools
