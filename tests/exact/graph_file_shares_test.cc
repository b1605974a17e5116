// Reading a graph file in shares on several workers - by place, or from
// the start a chunk at a time - gives what reading it from the start in
// one chunk gives: the same entries in the same order, and the same
// refusal naming the same isomer and line, wherever the shares' and the
// chunks' edges fall (inside a record, on a separator line, between CR and
// LF). Planar code cut into chunks of whole graphs that the workers
// decode gives the same, and the faults of the reader of the whole input,
// wherever the chunks' edges fall (inside a graph of either form, inside
// a torn last graph), from a file and from a FIFO. Also the reading again
// of blocks, ahead and alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "isomer_code/isomer_fixtures.h"
#include "exact/block_rereader.h"
#include "exact/input_file.h"
#include "exact/isomer_digests.h"
#include "planar/planar_code_reader.h"
#include "planar/planar_error.h"
#include "support/planar_code_bytes.h"
#include "support/temp_folder.h"

namespace kavenor::testing {
namespace {

// What a reading gave: its entries, or its refusal.
struct Reading {
  std::vector<exact::IsomerEntry> entries;
  std::uint64_t embedded = 0;
  std::string refusal;
};

template <typename Read>
Reading readingOf(Read read) {
  Reading reading;
  try {
    const exact::FileDigests digests = read();
    for (std::size_t k = 0; k < digests.isomers.size(); ++k) {
      reading.entries.push_back(digests.isomers[k]);
    }
    reading.embedded = digests.embedded_by_library;
  } catch (const exact::InputRefusal& refusal) {
    reading.refusal = refusal.what();
  }
  return reading;
}

void expectSame(const Reading& seen, const Reading& expected, const std::string& where) {
  ASSERT_EQ(seen.refusal, expected.refusal) << where;
  ASSERT_EQ(seen.entries.size(), expected.entries.size()) << where;
  EXPECT_EQ(seen.embedded, expected.embedded) << where;
  for (std::size_t k = 0; k < seen.entries.size(); ++k) {
    EXPECT_EQ(seen.entries[k].digest, expected.entries[k].digest) << where << ", isomer " << k + 1;
    EXPECT_EQ(seen.entries[k].place, expected.entries[k].place) << where << ", isomer " << k + 1;
  }
}

std::string withCrLf(const std::string& text) {
  std::string result;
  for (char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return result;
}

// Six C30 and C32 isomers, one with shuffled neighbours (embedded by the
// library), with a blank line inside a block and blank text at the end.
std::string sampleText() {
  std::vector<Isomer> isomers = isomersOf(completeSetText("C30"));
  for (const Isomer& isomer : isomersOf(completeSetText("C32"))) {
    if (isomers.size() < 6) isomers.push_back(isomer);
  }
  std::mt19937 random(32);
  isomers[4] = shuffledNeighbours(isomers[4], random);
  std::string text = graphFileText(isomers);
  text.insert(text.find('\n', text.find('\n') + 1) + 1, "   \n");
  return text + "  \n\n";
}

struct FileCase {
  std::string name;
  std::string text;
  friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class ByPlaceTest : public ::testing::TestWithParam<FileCase> {};

// Every share size, and every chunk size of the reading from the start,
// from one byte up to past the whole file, on three workers, against the
// reading from the start in one chunk.
TEST_P(ByPlaceTest, EveryShareSizeReadsAsFromTheStart) {
  TempFolder folder;
  folder.write("isomers.w0d", GetParam().text);
  const std::string path = (folder / "isomers.w0d").string();
  WorkerPool pool(3);
  const auto reading = [&](const exact::ReadingPlan& plan) {
    return readingOf([&] {
      exact::InputFile input(path);
      return exact::digestInput(input, pool, plan);
    });
  };
  const Reading expected = reading({.from_the_start = true});
  const std::size_t size = GetParam().text.size();
  for (std::size_t share = 1; share <= size + 1; share += share < 200 ? 1 : 37) {
    expectSame(reading({.share_bytes = share}), expected,
               "shares of " + std::to_string(share) + " bytes");
  }
  // A chunk is cut after its last whole block, so its edges fall at every
  // place of a block from small chunks on.
  for (std::size_t chunk = 1; chunk <= size + 1; chunk += chunk < 64 ? 1 : 61) {
    expectSame(reading({.chunk_bytes = chunk, .from_the_start = true}), expected,
               "chunks of " + std::to_string(chunk) + " bytes");
  }
}

std::string sampleWithFault(const std::string& line) {
  std::string text = sampleText();
  // The third record of isomer 4 replaced by `line`.
  std::size_t at = 0;
  for (int separators = 0; separators < 3; ++separators) at = text.find("\n0\n", at) + 3;
  for (int records = 0; records < 2; ++records) at = text.find('\n', at) + 1;
  return text.replace(at, text.find('\n', at) - at, line);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ByPlaceTest,
    ::testing::Values(FileCase{"lf", sampleText()}, FileCase{"cr_lf", withCrLf(sampleText())},
                      FileCase{"no_lf_at_the_end",
                               sampleText().substr(0, sampleText().rfind("0\n") + 1)},
                      FileCase{"last_block_without_separator",
                               sampleText().substr(0, sampleText().rfind("0\n"))},
                      FileCase{"header_only", ">>writegraph0d planar<<\n"},
                      FileCase{"no_line_end_at_all", ">>writegraph0d planar<<"},
                      FileCase{"bad_record_in_isomer_4", sampleWithFault("  3   1 two   9")},
                      FileCase{"short_record_in_isomer_4", sampleWithFault("  3   1   7")},
                      FileCase{"not_cubic_isomer_4", sampleWithFault("  3   1   3   5")},
                      FileCase{"empty_block", sampleText() + "0\n0\n"}),
    [](const auto& info) { return info.param.name; });

// The refusal names the isomer and the line as the program always has.
TEST(ByPlace, RefusalNamesTheIsomerAndTheLine) {
  TempFolder folder;
  folder.write("bad.w0d", sampleWithFault("  3   1 two   9"));
  exact::InputFile input((folder / "bad.w0d").string());
  WorkerPool pool(2);
  const Reading reading =
      readingOf([&] { return exact::digestInput(input, pool, {.share_bytes = 100}); });
  EXPECT_EQ(reading.refusal, (folder / "bad.w0d").string() +
                                 ": isomer 4: line 3 of the block is not a record of four integers");
}

// The graphs of the shipped C36 set (15 isomers), each as neighbour lists.
std::vector<NeighbourLists> c36Graphs() {
  const std::string bytes = dataText("tests/data/planar/C36.pc");
  planar::MemorySource source(bytes);
  planar::PlanarCodeReader reader(source);
  planar::PlanarGraph graph;
  std::vector<NeighbourLists> graphs;
  while (reader.next(graph)) {
    NeighbourLists lists;
    for (std::uint32_t v = 1; v <= graph.vertexCount(); ++v) {
      const auto list = graph.neighboursOf(v);
      lists.emplace_back(list.begin(), list.end());
    }
    graphs.push_back(lists);
  }
  return graphs;
}

// `graphs` written after `header`, graph k in forms[k % forms.size()].
std::string planarCode(const std::string& header, const std::vector<NeighbourLists>& graphs,
                       const std::vector<PlanarForm>& forms) {
  std::string bytes = header;
  for (std::size_t k = 0; k < graphs.size(); ++k) bytes += planarGraph(graphs[k], forms[k % forms.size()]);
  return bytes;
}

// What the reader of the whole input refuses in `bytes`, as kavenor-exact
// words it after the input's name, or "" for none.
std::string wholeInputFault(const std::string& bytes) {
  planar::MemorySource source(bytes);
  planar::PlanarCodeReader reader(source);
  planar::PlanarGraph graph;
  try {
    while (reader.next(graph)) {
      if (const std::uint32_t v = planar::firstVertexNotOfDegree(graph, 3)) {
        return "isomer " + std::to_string(reader.graphsRead()) + ": not a cubic graph (vertex " +
               std::to_string(v) + " has " + std::to_string(graph.degree(v)) + " neighbours)";
      }
    }
  } catch (const planar::PlanarError& error) {
    return "isomer " + std::to_string(error.graph()) + ": not valid planar code (byte " +
           std::to_string(error.offset()) + ": " + error.problem() + ")";
  }
  return "";
}

std::vector<FileCase> planarCases() {
  const std::vector<NeighbourLists> graphs = c36Graphs();
  const std::string one_byte = planarCode(">>planar_code<<", graphs, {PlanarForm::kOneByte});
  const std::string big = planarCode(">>planar_code be<<", graphs, {PlanarForm::kBigEndian});
  std::vector<NeighbourLists> with_triangle = graphs;
  with_triangle[4] = {{2, 3}, {1, 3}, {1, 2}};
  std::string with_loop = one_byte;
  const std::size_t graph_9 = 15 + 8 * (1 + 4 * 36);
  with_loop[graph_9 + 1 + 4 * 20 + 1] = 21;  // vertex 21 lists itself
  return {
      {"one_byte", one_byte},
      {"no_header", one_byte.substr(15)},
      {"two_byte_big_endian", big},
      {"forms_mixed", planarCode(">>planar_code le<<", graphs,
                                 {PlanarForm::kOneByte, PlanarForm::kLittleEndian,
                                  PlanarForm::kLittleEndian})},
      {"header_only", ">>planar_code<<"},
      {"torn_last_graph", one_byte.substr(0, one_byte.size() - 3)},
      {"torn_last_two_byte_entry", big.substr(0, big.size() - 1)},
      {"loop_in_graph_9", with_loop},
      {"graph_5_not_cubic", planarCode(">>planar_code<<", with_triangle, {PlanarForm::kOneByte})},
      {"two_byte_vertex_count_0_after_graph_12",
       planarCode(">>planar_code<<", {graphs.begin(), graphs.begin() + 12}, {PlanarForm::kOneByte}) +
           std::string(3, '\0') + one_byte.substr(15)},
  };
}

class PlanarChunksTest : public ::testing::TestWithParam<FileCase> {};

// Every chunk size from one byte (a chunk read on until it holds a graph)
// up to past the whole input, on three workers, against one chunk; the
// refusal is the whole input's reader's; and from a FIFO (read from the
// start and copied) the same for a few chunk sizes.
TEST_P(PlanarChunksTest, EveryChunkSizeReadsAsTheWholeInput) {
  TempFolder folder;
  const std::string& bytes = GetParam().text;
  folder.write("isomers.pc", bytes);
  const std::string path = (folder / "isomers.pc").string();
  WorkerPool pool(3);
  const auto reading = [&](const std::string& name, std::size_t chunk) {
    return readingOf([&] {
      exact::InputFile input(name);
      return exact::digestInput(input, pool, {.planar_chunk_bytes = chunk});
    });
  };
  Reading expected = reading(path, bytes.size() + 1);
  const std::string fault = wholeInputFault(bytes);
  ASSERT_EQ(expected.refusal, fault.empty() ? "" : path + ": " + fault);
  ASSERT_EQ(expected.entries.size() == 0, GetParam().name == "header_only" || !fault.empty());
  for (std::size_t chunk = 1; chunk <= bytes.size() + 1; chunk += chunk < 160 ? 1 : 97) {
    expectSame(reading(path, chunk), expected, "chunks of " + std::to_string(chunk) + " bytes");
  }
  const std::string fifo = (folder / "isomers.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  expected.refusal = fault.empty() ? "" : fifo + ": " + fault;
  for (std::size_t chunk : {std::size_t{1}, std::size_t{150}, std::size_t{256} << 10}) {
    std::thread writer([&] { folder.write("isomers.fifo", bytes); });
    const Reading piped = reading(fifo, chunk);
    writer.join();
    expectSame(piped, expected, "a FIFO in chunks of " + std::to_string(chunk) + " bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, PlanarChunksTest, ::testing::ValuesIn(planarCases()),
                         [](const auto& info) { return info.param.name; });

// Blocks read again from where each begins, in the order of the file (from
// windows read ahead) and out of it: a graph file's block up to its
// separator line or the input's end, a planar code graph as long as its
// vertex count says; a graph cut by the input's end is refused as changed.
TEST(BlockRereader, GivesEachBlockFromWhereItBegins) {
  TempFolder folder;
  std::string text = ">>writegraph0d planar<<\n";
  std::vector<std::pair<std::size_t, std::string>> blocks;
  for (int k = 0; k < 6000; ++k) {
    std::string block;
    for (int line = 0; line <= k % 7; ++line) block += "  " + std::to_string(k) + " 1 2 3\r\n";
    blocks.emplace_back(text.size(), block);
    text += block + (k % 3 == 0 ? " 0 \r\n" : "0\n");
  }
  blocks.emplace_back(text.size(), "  7 7 7 7\n\n");  // the last block, without a separator
  text += blocks.back().second;
  folder.write("blocks.w0d", text);
  exact::InputFile input((folder / "blocks.w0d").string());
  exact::FileDigests graph_file;
  exact::BlockRereader rereader;
  for (const auto& [offset, block] : blocks) {
    ASSERT_EQ(rereader.block(input, graph_file, offset), block) << offset;
  }
  std::mt19937 random(7);
  for (int k = 0; k < 2000; ++k) {
    const auto& [offset, block] = blocks[random() % blocks.size()];
    ASSERT_EQ(rereader.block(input, graph_file, offset), block) << offset;
  }
  const std::string code = dataText("tests/data/planar/C40.twobyte-be.pc");
  folder.write("C40.pc", code + code.substr(code.find("<<") + 2, 40));  // a cut graph last
  exact::InputFile planar((folder / "C40.pc").string());
  exact::FileDigests planar_code;
  planar_code.format = exact::InputFormat::kPlanarCode;
  planar_code.big_endian = true;
  const std::size_t first = code.find("<<") + 2;
  const std::size_t length = 3 + 8 * 40;
  exact::BlockRereader planar_rereader;
  EXPECT_EQ(planar_rereader.block(planar, planar_code, first), code.substr(first, length));
  EXPECT_EQ(planar_rereader.block(planar, planar_code, first + length),
            code.substr(first + length, length));
  EXPECT_THROW(planar_rereader.block(planar, planar_code, code.size()), exact::InputRefusal);
}

}  // namespace
}  // namespace kavenor::testing
