// Helpers of the window tests.
#include "GuiTestSupport.h"

namespace softkey::test {

// Three keys on one band of x: "A" (a text key), "<BS>" and one with a Shift_JIS output
// ("あ") and empty outputs; more key slots stay empty.
const std::string WorkFolder::KEYS =
    "# test sheet\r\n"
    "\"0\",\"0\",\"0\",\"0\",\"0\",\"12\",\"10\"\r\n"
    "\"1000\",\"1000\",\"2000\",\"2000\",\"A\",\"a1\",\"a2\",\"a3\",\"a4\",\"a5\",\"a6\",\"a7\",\"a8\"\r\n"
    "\"1000\",\"2000\",\"2000\",\"3000\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\",\"<BS>\"\r\n"
    "\"1000\",\"3000\",\"2000\",\"4000\",\"\x82\xa0\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\",\"<NOKEY>\"\r\n";
const std::string WorkFolder::FLAGS = "1,1,1,0,0,0,0,0,0\r\n1,1,1,1,1,1,1,1,1\r\n";

WorkFolder::WorkFolder()
{
    WriteFile("softKB.skb", KEYS);
    WriteFile("keydef.skb", FLAGS);
}

} // namespace softkey::test
