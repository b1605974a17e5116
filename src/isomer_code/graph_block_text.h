// The text of one graph block of a graph file, as this command reads it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavenor::exact {

// True for a line that ends a block: just `0`, blanks around allowed (the
// line end, LF or CR LF, not included in `line`).
bool isSeparatorLine(std::string_view line);

// The line that begins at `from` in `text`, without its line end, and in
// `next` where the following line begins (text.size() after the last).
std::string_view lineAt(std::string_view text, std::size_t from, std::size_t& next);

// Reads the records of one block (the text between two separator lines):
// every line that is not blank holds four integers, a vertex number (not
// used: record k is vertex k, as for kavenor) and three neighbours, which go
// to `neighbours` in the order read. False, with the line within the block
// and what is wrong in `error`, for any other line.
bool parseGraphBlock(std::string_view text, std::vector<std::int32_t>& neighbours,
                     std::string& error);

// Where readGraphBlock stopped: the block's end (where its separator line
// begins, or text.size()) and where the next block begins (past the
// separator line's end; text.size() when there is none).
struct BlockEnd {
  std::size_t end = 0;
  std::size_t after = 0;
};

// Reads the block that begins at line start `from` of `text` in one pass:
// its records as parseGraphBlock reads them, up to the first separator line
// or the end of `text`, with `stop` set to where it ended. The result and
// `error` are those of parseGraphBlock on the block's text; on false `stop`
// is not set.
bool readGraphBlock(std::string_view text, std::size_t from, std::vector<std::int32_t>& neighbours,
                    std::string& error, BlockEnd& stop);

}  // namespace kavenor::exact
