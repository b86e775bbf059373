// The tree reads top-down: no two files of src/ include each other's declarations, however long
// the way round. A source and its own header count as one file, so a header that includes
// another whose source includes it back closes a loop too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A file by its path under the root without its extension: a source and its header are one.
using Unit = std::string;
// Each file and the files it includes.
using Graph = std::map<Unit, std::set<Unit>>;
using Loops = std::vector<std::vector<Unit>>;

bool is_code(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

std::vector<std::string> quoted_includes(const fs::path& file) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  return out;
}

// A quoted name is looked for beside the including file first, then under the root, as the
// compiler looks; a name found in neither, or outside the root, is no file of the tree.
Graph include_graph(const fs::path& root) {
  Graph graph;
  auto unit_of = [&](const fs::path& p) {
    return p.lexically_relative(root).replace_extension().generic_string();
  };
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || !is_code(entry.path())) continue;
    const Unit from = unit_of(entry.path());
    std::set<Unit>& to = graph[from];
    for (const std::string& name : quoted_includes(entry.path())) {
      for (const fs::path& target : {entry.path().parent_path() / name, root / name}) {
        if (!fs::is_regular_file(target)) continue;
        const Unit unit = unit_of(target.lexically_normal());
        if (unit != from && !unit.starts_with("..")) to.insert(unit);
        break;
      }
    }
  }
  return graph;
}

// The strongly connected sets of more than one file (Tarjan), each sorted, in order.
Loops loops_in(const Graph& graph) {
  struct Search {
    const Graph& graph;
    std::map<Unit, int> index, low;
    std::vector<Unit> stack;
    std::set<Unit> on_stack;
    Loops loops;

    void visit(const Unit& v) {
      index[v] = low[v] = int(index.size());
      stack.push_back(v);
      on_stack.insert(v);
      if (auto it = graph.find(v); it != graph.end()) {
        for (const Unit& w : it->second) {
          if (!index.contains(w)) {
            visit(w);
            low[v] = std::min(low[v], low[w]);
          } else if (on_stack.contains(w)) {
            low[v] = std::min(low[v], index[w]);
          }
        }
      }
      if (low[v] != index[v]) return;
      std::vector<Unit> set;
      Unit w;
      do {
        w = stack.back();
        stack.pop_back();
        on_stack.erase(w);
        set.push_back(w);
      } while (w != v);
      if (set.size() < 2) return;
      std::ranges::sort(set);
      loops.push_back(std::move(set));
    }
  };
  Search search{graph, {}, {}, {}, {}, {}};
  for (const auto& [unit, includes] : graph)
    if (!search.index.contains(unit)) search.visit(unit);
  std::ranges::sort(search.loops);
  return search.loops;
}

// Each loop's files, and the includes that join them.
std::string described(const Graph& graph, const Loops& loops) {
  std::string out;
  for (const std::vector<Unit>& loop : loops) {
    out += "loop:";
    for (const Unit& u : loop) out += " " + u;
    out += "\n";
    for (const Unit& from : loop)
      for (const Unit& to : graph.at(from))
        if (std::ranges::binary_search(loop, to)) out += "  " + from + " -> " + to + "\n";
  }
  return out;
}

TEST(IncludeLoops, NoneInTheSources) {
  const fs::path src = fs::path(QV_SOURCE_DIR) / "src";
  const Graph graph = include_graph(src);
  // A wrong folder would find no includes, and so no loop.
  ASSERT_TRUE(std::ranges::any_of(graph, [](const auto& u) { return !u.second.empty(); })) << src;
  const Loops loops = loops_in(graph);
  EXPECT_TRUE(loops.empty()) << described(graph, loops);
}

struct Planted {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // path, text
  Loops loops;
};

TEST(IncludeLoops, FoundInPlantedTrees) {
  const std::vector<Planted> cases = {
      {"a header and another's source include each other",
       {{"a.h", "#include \"b.h\"\n"},
        {"b.h", ""},
        {"b.cpp", "#include \"b.h\"\n#include \"a.h\"\n"}},
       {{"a", "b"}}},
      {"three files round, one include found beside its file before the root's",
       {{"x/p.h", "#include \"x/q.h\"\n"},
        {"x/q.h", "  #  include \"r.h\"\n"},
        {"x/r.h", ""},
        {"x/r.cpp", "#include \"x/p.h\"\n"},
        {"r.h", "#include \"x/p.h\"\n"}},
       {{"x/p", "x/q", "x/r"}}},
      {"a source with its own header, and what is no include of the tree",
       {{"m.h", "#include \"n.h\"\n#include \"../outside.h\"\n"},
        {"m.cpp", "#include \"m.h\"\n#include <n.h>\n// #include \"n.h\"\n"},
        {"n.h", "#include <vector>\n#include \"gone.h\"\n"},
        {"n.cpp", "#include \"n.h\"\n// #include \"m.h\"\n#include <m.h>\n"},
        {"../outside.h", "#include \"src/m.h\"\n"}},
       {}},
      {"two loops apart, joined one way",
       {{"a.h", "#include \"b.h\"\n"},
        {"b.h", "#include \"a.h\"\n#include \"c.h\"\n"},
        {"c.h", "#include \"d.h\"\n"},
        {"d.h", ""},
        {"d.cpp", "#include \"c.h\"\n"}},
       {{"a", "b"}, {"c", "d"}}},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("include-loops");
    ASSERT_FALSE(folder.path().empty());
    const fs::path root = folder.path() / "src";
    for (const auto& [path, text] : c.files) {
      const fs::path file = (root / path).lexically_normal();
      fs::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    const Graph graph = include_graph(root);
    EXPECT_EQ(loops_in(graph), c.loops) << described(graph, loops_in(graph));
  }
}

}  // namespace
