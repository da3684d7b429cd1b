#include "backoffice/catalogue/compositions.h"

#include <cmath>
#include <map>
#include <vector>

#include "tabledb/dictionary/catalogue.h"
#include "tabledb/transaction.h"

namespace {

constexpr double kNoFactor = 0.000001;

struct Edge {
  int product;    // The composed product.
  double factor;  // How much of the part one of it holds.
};

struct Node {
  bool root = true;  // Met only as a part so far.
  int stamp = 0;
  double total = 0;
  std::vector<Edge> edges;
};

using Graph = std::map<int, Node>;

double UnitFactor(int unit_code) {
  const auto found = unit.FindByKey(unit_code);
  if (!found || std::fabs(found->conversion_unit) <= kNoFactor) return 1.0;
  return found->conversion_unit;
}

// Every node reachable from `code`, each after all those it leads to.
void PostOrder(Graph& graph, int code, int stamp, std::vector<int>& order) {
  Node& node = graph[code];
  if (node.stamp == stamp) return;
  node.stamp = stamp;
  for (const Edge& edge : node.edges) PostOrder(graph, edge.product, stamp, order);
  order.push_back(code);
}

}  // namespace

void RebuildFlattenedCompositions() {
  // From the tables as saved: a change from another terminal may arrive while the product file
  // here holds compositions that are not OK'd yet, and may never be.
  const IndependentWork saved;
  Graph graph;
  explodedproductpart.Clear();
  for (const ProductPartRow& line : productpart) {
    graph[line.part_code].edges.push_back(
        {line.product_code, line.qnt * UnitFactor(line.unit_code)});
    graph[line.product_code].root = false;
  }
  std::vector<int> roots;
  for (const auto& [code, node] : graph) {
    if (node.root) roots.push_back(code);
  }
  int stamp = 0;
  std::vector<int> order;
  for (const int root : roots) {
    PostOrder(graph, root, ++stamp, order);
    for (const int code : order) graph[code].total = 0;
    graph[root].total = 1.0;
    // From the root upwards: each part is complete before the products that hold it.
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
      Node& node = graph[*at];
      if (*at != root) explodedproductpart.Insert({*at, root, node.total});
      for (const Edge& edge : node.edges) graph[edge.product].total += edge.factor * node.total;
    }
    order.clear();
  }
}

bool CompositionAllowsPart(const Table<ProductPartRow>& compositions, int product, int part) {
  if (product == part) return false;
  std::map<int, std::vector<int>> parts;
  for (const ProductPartRow& line : compositions)
    parts[line.product_code].push_back(line.part_code);
  parts[product].push_back(part);
  // Does the part hold the product?
  std::map<int, bool> visited;
  std::vector<int> pending{part};
  while (!pending.empty()) {
    const int code = pending.back();
    pending.pop_back();
    if (code == product) return false;
    if (visited[code]) continue;
    visited[code] = true;
    for (const int next : parts[code]) pending.push_back(next);
  }
  return true;
}
