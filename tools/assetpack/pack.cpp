#include "tools/assetpack/pack.h"

#include <algorithm>

void Pack::add(uint32_t id, std::vector<uint8_t> bytes, const std::string& group) {
  entries[id] = std::move(bytes);
  if (group.empty()) return;
  // A picture shared by two uses is listed once, under the group that drew it first.
  for (const auto& [name, ids] : groups) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
  }
  groups[group].push_back(id);
}
