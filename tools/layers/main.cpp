// tollvane-layers: checks the game's includes against the layer table in docs/layers.md. Each
// module (a .h with its .cpp) belongs to one layer; a module includes only modules of its own or
// lower layers, no include circle joins modules, and <SDL...> appears only in the modules the
// table lets see it; SDL's drawing calls and SDL_DestroyTexture appear only in the modules of the
// "Direct drawing:" line (everything else draws through core/draw_list). Prints every breach and
// exits 1 when there is one.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders that hold the game's modules.
constexpr const char* GAME_FOLDERS[] = {"core", "assets", "audio",  "input",  "battle",
                                        "cpu",  "match",  "scenes", "cabinet"};

struct LayerTable {
  std::vector<std::string> layer_names;
  std::map<std::string, int> layer_of;  // module -> index into layer_names
  std::set<std::string> sees_sdl;
  std::set<std::string> draws_directly;
};

struct Include {
  std::string file;
  int line;
  std::string target;
  bool angled;
};

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t`");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t`");
  return s.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(trim(part));
  return parts;
}

// Table rows read "| layer | modules, ... | modules that see SDL, ... | purpose |"; the rows
// run from the lowest layer to the highest.
int read_table(const fs::path& doc, LayerTable* table, std::vector<std::string>* errors) {
  std::ifstream in(doc);
  if (!in) {
    errors->push_back(doc.string() + ": cannot read the layer table");
    return 0;
  }
  std::string line;
  const std::string direct = "Direct drawing:";
  while (std::getline(in, line)) {
    if (line.rfind(direct, 0) == 0) {
      for (const auto& m : split(line.substr(direct.size()), ',')) {
        if (!m.empty()) table->draws_directly.insert(m);
      }
      continue;
    }
    if (line.rfind("|", 0) != 0) continue;
    const auto cells = split(line.substr(1), '|');
    if (cells.size() < 4 || cells[0].empty() || cells[0] == "layer") continue;
    if (cells[0].find_first_not_of("-: ") == std::string::npos) continue;
    const int index = static_cast<int>(table->layer_names.size());
    table->layer_names.push_back(cells[0]);
    for (const auto& m : split(cells[1], ',')) {
      if (m.empty()) continue;
      if (table->layer_of.count(m)) errors->push_back(doc.string() + ": " + m + " listed twice");
      table->layer_of[m] = index;
    }
    for (const auto& m : split(cells[2], ',')) {
      if (!m.empty() && m != "none") table->sees_sdl.insert(m);
    }
  }
  if (table->layer_names.empty()) errors->push_back(doc.string() + ": no layer rows");
  if (table->draws_directly.empty()) errors->push_back(doc.string() + ": no direct drawing line");
  return errors->empty();
}

std::string module_of(const std::string& path) {
  const auto dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// Every #include line of one file, with the path relative to the source root.
std::vector<Include> read_includes(const fs::path& root, const std::string& rel) {
  std::vector<Include> found;
  std::ifstream in(root / rel);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0) continue;
    const auto open = line.find_first_of("\"<", start + 8);
    if (open == std::string::npos) continue;
    const char close = line[open] == '"' ? '"' : '>';
    const auto end = line.find(close, open + 1);
    if (end == std::string::npos) continue;
    found.push_back({rel, n, line.substr(open + 1, end - open - 1), line[open] == '<'});
  }
  return found;
}

std::vector<std::string> game_files(const fs::path& root) {
  std::vector<std::string> files;
  for (const char* folder : GAME_FOLDERS) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      files.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

using Graph = std::map<std::string, std::set<std::string>>;

// Strongly connected components with more than one module: the include circles.
std::vector<std::vector<std::string>> circles(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> on_stack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> found;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    const auto it = graph.find(v);
    if (it != graph.end()) {
      for (const auto& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (on_stack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> component;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      component.push_back(w);
    } while (w != v);
    if (component.size() > 1) {
      std::sort(component.begin(), component.end());
      found.push_back(component);
    }
  };
  for (const auto& [v, edges] : graph) {
    if (!index.count(v)) visit(v);
  }
  return found;
}

struct Report {
  std::vector<std::string> errors;
  int upward = 0;
  int sdl = 0;
  int sees_sdl = 0;
  int unmapped = 0;
  int drawing = 0;
};

using FileGraph = std::map<std::string, std::vector<std::string>>;

// The first file with an <SDL...> include that `file` reaches through its quoted includes, or
// "" when there is none.
std::string sdl_reached(const FileGraph& includes, const std::set<std::string>& direct,
                        const std::string& file) {
  std::set<std::string> seen{file};
  std::vector<std::string> todo{file};
  while (!todo.empty()) {
    const auto f = todo.back();
    todo.pop_back();
    if (direct.count(f)) return f;
    const auto it = includes.find(f);
    if (it == includes.end()) continue;
    for (const auto& next : it->second) {
      if (seen.insert(next).second) todo.push_back(next);
    }
  }
  return "";
}

// Every file of a module that may not see SDL, and that reaches SDL through a header.
void check_sdl_reach(const LayerTable& table, const FileGraph& includes,
                     const std::set<std::string>& direct, Report* report) {
  for (const auto& [file, targets] : includes) {
    const auto module = module_of(file);
    if (table.sees_sdl.count(module) || !table.layer_of.count(module)) continue;
    const auto via = sdl_reached(includes, direct, file);
    if (via.empty() || direct.count(file)) continue;
    report->errors.push_back(file + ": sees SDL through " + via);
    report->sees_sdl++;
  }
}

// SDL's calls that draw, and the end of a texture: in a window they must keep their place among
// the frame's held drawing, which only the modules that hand it over first can promise.
bool is_direct_drawing(const std::string& name) {
  static const char* const CALLS[] = {"SDL_RenderClear", "SDL_RenderFill", "SDL_RenderDraw",
                                      "SDL_RenderCopy", "SDL_RenderGeometry"};
  if (name == "SDL_DestroyTexture") return true;
  return std::any_of(std::begin(CALLS), std::end(CALLS),
                     [&](const char* call) { return name.rfind(call, 0) == 0; });
}

// Every direct drawing call in a file of a module that may not draw directly.
void check_drawing(const fs::path& root, const LayerTable& table, const std::string& file,
                   Report* report) {
  if (table.draws_directly.count(module_of(file))) return;
  std::ifstream in(root / file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const auto comment = line.find("//");
    for (auto at = line.find("SDL_"); at != std::string::npos && at < comment;
         at = line.find("SDL_", at + 1)) {
      auto end = at;
      while (end < line.size() &&
             (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) {
        ++end;
      }
      const auto name = line.substr(at, end - at);
      if (!is_direct_drawing(name)) continue;
      report->errors.push_back(file + ":" + std::to_string(n) + ": " + name +
                               " outside the modules that draw directly (use core/draw_list)");
      report->drawing++;
    }
  }
}

void check_include(const LayerTable& table, const Include& inc, Graph* graph, Report* report) {
  const auto from = module_of(inc.file);
  const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
  if (inc.angled) {
    if (inc.target.rfind("SDL", 0) == 0 && !table.sees_sdl.count(from)) {
      report->errors.push_back(where + "<" + inc.target + "> outside the modules that see SDL");
      report->sdl++;
    }
    return;
  }
  const auto to = module_of(inc.target);
  if (to == from) return;
  const auto it = table.layer_of.find(to);
  if (it == table.layer_of.end()) {
    report->errors.push_back(where + "includes " + inc.target + ", which no layer lists");
    report->unmapped++;
    return;
  }
  (*graph)[from].insert(to);
  const int from_layer = table.layer_of.at(from);
  if (it->second > from_layer) {
    report->errors.push_back(where + "upward include: " + from + " (" +
                             table.layer_names[from_layer] + ") includes " + to + " (" +
                             table.layer_names[it->second] + ")");
    report->upward++;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? argv[1] : ".";
  LayerTable table;
  Report report;
  if (!read_table(root / "docs/layers.md", &table, &report.errors)) {
    for (const auto& e : report.errors) std::cout << e << "\n";
    return 1;
  }
  Graph graph;
  FileGraph includes;
  std::set<std::string> direct_sdl;
  std::set<std::string> modules;
  const auto files = game_files(root);
  const std::set<std::string> file_set(files.begin(), files.end());
  for (const auto& file : files) {
    auto& targets = includes[file];
    for (const auto& inc : read_includes(root, file)) {
      if (inc.angled && inc.target.rfind("SDL", 0) == 0) direct_sdl.insert(file);
      if (!inc.angled && file_set.count(inc.target)) targets.push_back(inc.target);
    }
  }
  check_sdl_reach(table, includes, direct_sdl, &report);
  for (const auto& file : files) {
    const auto module = module_of(file);
    modules.insert(module);
    if (!table.layer_of.count(module)) {
      report.errors.push_back(file + ": module " + module + " is in no layer");
      report.unmapped++;
      continue;
    }
    for (const auto& inc : read_includes(root, file)) check_include(table, inc, &graph, &report);
    check_drawing(root, table, file, &report);
  }
  for (const auto& [module, layer] : table.layer_of) {
    if (!modules.count(module)) report.errors.push_back("docs/layers.md: no module " + module);
  }
  for (const auto& module : table.draws_directly) {
    if (!modules.count(module)) report.errors.push_back("docs/layers.md: no module " + module);
  }
  const auto found = circles(graph);
  for (const auto& c : found) {
    std::string text = "include circle:";
    for (const auto& m : c) text += " " + m;
    report.errors.push_back(text);
  }
  for (const auto& e : report.errors) std::cout << e << "\n";
  std::cout << "layers: " << modules.size() << " modules in " << table.layer_names.size()
            << " layers; include circles " << found.size() << ", upward includes " << report.upward
            << ", SDL outside its modules " << report.sdl << ", other files that see SDL "
            << report.sees_sdl << ", direct drawing outside its modules " << report.drawing
            << ", unlisted " << report.unmapped << "\n";
  return report.errors.empty() ? 0 : 1;
}
