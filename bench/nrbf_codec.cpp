// Reading and writing a large generic graph: many objects of a few classes,
// shared strings, primitive arrays and references back and forth.

#include <benchmark/benchmark.h>

#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"

namespace {

// Builds the graph in two passes: the first creates every node with an empty link, the second
// fills the links in, since a link may point to a node created later. `count` must fit in an
// int32, the type of the ids and of the root array's length.
nrbf::Document LargeGraph(std::size_t count) {
    nrbf::Document document;
    // All nodes share this one layout. The order of its members fixes the order of `values` below,
    // with "next" at index 4.
    const auto layout = std::make_shared<const nrbf::ClassLayout>(nrbf::ClassLayout{
        "Bench.Node",
        "Bench, Version=1.0.0.0",
        {{"id", nrbf::PrimitiveTypeInfo(nrbf::PrimitiveType::Int32)},
         {"weight", nrbf::PrimitiveTypeInfo(nrbf::PrimitiveType::Double)},
         {"label", nrbf::TypeInfoOf(nrbf::BinaryType::String)},
         {"samples", nrbf::PrimitiveArrayTypeInfo(nrbf::PrimitiveType::Double)},
         {"next", nrbf::ClassTypeInfo("Bench.Node", "Bench, Version=1.0.0.0")}}});
    std::vector<nrbf::Value> nodes;
    for (std::size_t i = 0; i < count; ++i) {
        nrbf::Class* node = document.AddClass(layout);
        // Eight equal numbers, for node 3 eight times 1.0. The length {8} given to the array below
        // must agree.
        std::vector<nrbf::Value> samples(8, nrbf::Primitive{static_cast<double>(i) / 3});
        // Label texts repeat every 100 nodes: nodes 0 and 100 both get "label 0".
        node->values = {nrbf::Primitive{static_cast<std::int32_t>(i)}, nrbf::Primitive{1.0 / static_cast<double>(i + 1)},
                        document.Add(nrbf::String{"label " + std::to_string(i % 100)}),
                        document.Add(nrbf::Array{nrbf::ArrayShape::Single, nrbf::PrimitiveTypeInfo(nrbf::PrimitiveType::Double),
                                                 {8}, {}, std::move(samples)}),
                        nrbf::Null{}};
        nodes.emplace_back(node);
    }
    // With 10000 nodes, node 1 links forward to 8 and node 1429 back to 4, as 10004 wraps round. 7
    // shares no factor with 10000, so every node is the target of exactly one link.
    for (std::size_t i = 0; i < count; ++i) std::get<nrbf::Class*>(nodes[i])->values[4] = nodes[(i * 7 + 1) % count];
    // Comes last because it moves `nodes` away, which the loop above still reads.
    document.root = document.Add(nrbf::Array{nrbf::ArrayShape::Single, nrbf::ClassTypeInfo("Bench.Node", "Bench, Version=1.0.0.0"),
                                             {static_cast<std::int32_t>(count)}, {}, std::move(nodes)});
    return document;
}

constexpr std::size_t kNodes = 10000;

void BM_WriteLargeGraph(benchmark::State& state) {
    const nrbf::Document document = LargeGraph(kNodes);
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = nrbf::Write(document);
        size = bytes.value().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteLargeGraph)->Unit(benchmark::kMicrosecond);

void BM_ReadLargeGraph(benchmark::State& state) {
    // Written once, outside the loop, so only reading is timed.
    const std::vector<std::uint8_t> bytes = nrbf::Write(LargeGraph(kNodes)).value();
    for (auto _ : state) {
        auto document = nrbf::Read(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadLargeGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
