#pragma once

#include <string>

namespace quillet::platform
{
/** The first line of an OpenImageIO error text (the rest repeats details of
    the same failure), or a stand-in when the library said nothing. */
inline std::string oiioErrorLine (std::string text)
{
    const auto end = text.find ('\n');
    if (end != std::string::npos)
        text.resize (end);
    return text.empty() ? std::string ("unknown error") : text;
}
} // namespace quillet::platform
