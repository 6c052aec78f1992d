// Documents survive writing and reading back, and streams .NET wrote come out
// of our writer as .NET wrote them.

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"
#include "nrbf_test_support.hpp"

namespace nrbf::testing {
namespace {

// A failed write is recorded with ADD_FAILURE, which is non-fatal, because gtest's ASSERT macros
// can't be used in a function that returns a value. The caller carries on with an empty vector, so
// one write error may be followed by further failures in the same test.
std::vector<std::uint8_t> WriteOrFail(const Document& document) {
    auto bytes = Write(document);
    if (!bytes) {
        ADD_FAILURE() << bytes.error().Describe();
        return {};
    }
    return std::move(bytes.value());
}

// Counterpart of WriteOrFail: a read error is logged and an empty Document comes back. Tests that
// go on to dereference the root therefore check it with ASSERT_NE first.
Document ReadOrFail(const std::vector<std::uint8_t>& bytes) {
    auto document = Read(bytes);
    if (!document) {
        ADD_FAILURE() << document.error().Describe();
        return {};
    }
    return std::move(document.value());
}

// Holds no state of its own. The parameter is the path of one vector file, so each file becomes a
// separate test with its own pass or fail.
class EveryVector : public ::testing::TestWithParam<std::filesystem::path> {};

// Reads the file, writes the result, and compares the output with the input byte for byte. This is
// stricter than comparing graphs: record order, object ids and null packing must match too, not
// just the decoded values.
TEST_P(EveryVector, RewritesAsDotNetWroteIt) {
    const std::vector<std::uint8_t> original = ReadBytes(GetParam());
    const Document document = ReadOrFail(original);
    const std::vector<std::uint8_t> rewritten = WriteOrFail(document);
    // .NET wrote a second string object with the same GUID text there; we write
    // equal texts once, so that stream comes out shorter but reads the same.
    if (GetParam().filename() == "quicksilver-promotion-settings-multi-library.nrbf") {
        EXPECT_LT(rewritten.size(), original.size());
    } else {
        // Comparing inside EXPECT_TRUE keeps gtest from dumping both buffers on failure; the
        // message gives just the offset. The four-iterator form of std::mismatch stops at the
        // shorter range, so if one stream is a prefix of the other the offset reported is the
        // shorter length.
        EXPECT_TRUE(rewritten == original)
            << "first difference at byte "
            << std::mismatch(rewritten.begin(), rewritten.end(), original.begin(), original.end()).first -
                   rewritten.begin();
    }
    // Runs for the shorter stream as well, where it is the check that merging equal strings did
    // not change the graph.
    EXPECT_TRUE(SameGraph(document.root, ReadOrFail(rewritten).root));
}

TEST_P(EveryVector, IgnoresBytesAfterMessageEnd) {
    std::vector<std::uint8_t> bytes = ReadBytes(GetParam());
    // Must be read before the filler is appended, since it is the reference for the comparison
    // below.
    const Document plain = ReadOrFail(bytes);
    // Adds 3 * 64 = 192 bytes. 0x0B is the byte a stream ends with, so the filler also holds bytes
    // that look like further end records.
    for (const int filler : {0x00, 0x0B, 0xFF}) bytes.insert(bytes.end(), 64, static_cast<std::uint8_t>(filler));
    EXPECT_TRUE(SameGraph(plain.root, ReadOrFail(bytes).root));
}

// gtest accepts only letters, digits and underscores in a parameter name, so other characters
// become '_': "mono-savedata-fresh.nrbf" gives "mono_savedata_fresh". Names must also be unique,
// so two files may not differ in punctuation alone.
std::string TestName(const ::testing::TestParamInfo<std::filesystem::path>& vector) {
    std::string name = vector.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// VectorFiles() is called while gtest registers its tests, before a test body runs, so a file it
// returns is covered without being listed here.
INSTANTIATE_TEST_SUITE_P(NrbfVectors, EveryVector, ::testing::ValuesIn(VectorFiles()), TestName);

// Names its two files outright, so their byte-for-byte check does not depend on what VectorFiles()
// returns.
TEST(NrbfRoundTrip, TheGameVectorsRewriteByteForByte) {
    for (const char* file : {"mono-savedata-fresh.nrbf", "mono-savedata-sample.nrbf"}) {
        const std::vector<std::uint8_t> original = ReadVector(file);
        EXPECT_TRUE(WriteOrFail(ReadOrFail(original)) == original) << file;
    }
}

// The layout is shared and const, so several objects can point at one description, as both nodes
// do in SharedObjectsAndCyclesStayShared. Pass std::nullopt as the library for a class that has
// none.
std::shared_ptr<const ClassLayout> Layout(std::string name, std::vector<Member> members,
                                          std::optional<std::string> library = "Tests, Version=1.0.0.0") {
    return std::make_shared<const ClassLayout>(ClassLayout{std::move(name), std::move(library), std::move(members)});
}

Array* SingleArray(Document& document, TypeInfo element, std::vector<Value> elements) {
    // Taken before the elements are moved from; afterwards the vector's size could no longer be
    // relied on.
    const auto length = static_cast<std::int32_t>(elements.size());
    return document.Add(Array{ArrayShape::Single, std::move(element), {length}, {}, std::move(elements)});
}

// One of every primitive, raw in members, boxed in an Object slot and in arrays.
TEST(NrbfRoundTrip, EveryPrimitiveTypeEverywhere) {
    // Values sit at the edges where a conversion would show: the smallest signed and largest
    // unsigned integers, a negative zero, a non-ASCII Char and the lowest Decimal. The DateTime
    // has kind 1 in its top two bits and 1 tick below them. With NaN in the list, the test passes
    // only if SameGraph counts NaN as equal to NaN.
    const std::vector<Primitive> samples = {
        Primitive{true},
        Primitive{std::uint8_t{200}},
        Primitive{Char{u'\u00E9'}},
        Primitive{Decimal{"-79228162514264337593543950335"}},
        Primitive{std::numeric_limits<double>::quiet_NaN()},
        Primitive{std::int16_t{-32768}},
        Primitive{std::int32_t{-7}},
        Primitive{std::numeric_limits<std::int64_t>::min()},
        Primitive{std::int8_t{-128}},
        Primitive{-0.0f},
        Primitive{TimeSpan{-1}},
        Primitive{DateTime{0x4000000000000001ULL}},
        Primitive{std::uint16_t{65535}},
        Primitive{std::uint32_t{4294967295u}},
        Primitive{std::numeric_limits<std::uint64_t>::max()},
    };
    Document document;
    std::vector<Member> members;
    // Three members per sample, in a fixed order that the next loop relies on: sample 2 gets raw2,
    // boxed2 and array2 at indexes 6, 7 and 8.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        members.push_back({"raw" + std::to_string(i), PrimitiveTypeInfo(TypeOf(samples[i]))});
        members.push_back({"boxed" + std::to_string(i), TypeInfoOf(BinaryType::Object)});
        members.push_back({"array" + std::to_string(i), PrimitiveArrayTypeInfo(TypeOf(samples[i]))});
    }
    Class* root = document.AddClass(Layout("Everything", members));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // AddClass has already made one value per member, so slots can be assigned by index.
        root->values[3 * i] = samples[i];
        root->values[3 * i + 1] = samples[i];
        root->values[3 * i + 2] =
            SingleArray(document, PrimitiveTypeInfo(TypeOf(samples[i])), {samples[i], samples[i]});
    }
    document.root = root;
    EXPECT_TRUE(SameGraph(document.root, ReadOrFail(WriteOrFail(document)).root));
}

TEST(NrbfRoundTrip, SharedObjectsAndCyclesStayShared) {
    Document document;
    const auto node_layout = Layout("Node", {{"name", TypeInfoOf(BinaryType::String)},
                                             {"next", ClassTypeInfo("Node", "Tests, Version=1.0.0.0")},
                                             {"self", TypeInfoOf(BinaryType::Object)}});
    // Both nodes exist before either gets its values, because each one points at the other.
    Class* first = document.AddClass(node_layout);
    Class* second = document.AddClass(node_layout);
    // The text "a" is added twice on purpose, as two string objects, so that the last check can
    // see them merged.
    first->values = {document.Add(String{"a"}), second, first};
    second->values = {document.Add(String{"a"}), first, Null{}};
    // The second node appears twice, and is reached again through the first node's "next" member,
    // so later mentions have to be written as references.
    Array* nodes = SingleArray(document, ClassTypeInfo("Node", "Tests, Version=1.0.0.0"), {second, first, second});
    document.root = nodes;

    const Document read = ReadOrFail(WriteOrFail(document));
    EXPECT_TRUE(SameGraph(document.root, read.root));
    const Array* items = AsArray(read.root);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(AsClass(items->elements[0]), AsClass(items->elements[2]));
    // Element 1 is the first node, whose "self" member must lead back to the same object and not
    // to a copy.
    EXPECT_EQ(AsClass(Get(items->elements[1], "self")), AsClass(items->elements[1]));
    // Equal texts become one string object.
    EXPECT_EQ(AsString(Get(items->elements[0], "name")), AsString(Get(items->elements[1], "name")));
}

TEST(NrbfRoundTrip, StructsAndEveryArrayShape) {
    Document document;
    const auto point =
        Layout("Point", {{"x", PrimitiveTypeInfo(PrimitiveType::Int32)}, {"label", TypeInfoOf(BinaryType::String)}});
    auto make_point = [&](std::int32_t x) {
        // The second argument marks the object as a value type, which makes it a struct in the
        // stream.
        Class* value = document.AddClass(point, true);
        value->values = {Primitive{x}, document.Add(String{"p" + std::to_string(x)})};
        return value;
    };
    const TypeInfo point_type = ClassTypeInfo("Point", "Tests, Version=1.0.0.0");
    // Lengths 2 and 3 call for 2 * 3 = 6 elements, which the loop below supplies as one flat list.
    // The lower bounds -1 and 4 must survive without changing that count.
    Array* rect = document.Add(Array{ArrayShape::RectangularOffset, point_type, {2, 3}, {-1, 4}, {}});
    for (std::int32_t i = 0; i < 6; ++i) rect->elements.emplace_back(make_point(i));
    Array* row = SingleArray(document, PrimitiveTypeInfo(PrimitiveType::Int64), {Primitive{std::int64_t{1}}});
    // The same row fills slots 0 and 2 with a null between them, so sharing is tested for arrays
    // as well as for class objects.
    Array* jagged = document.Add(
        Array{ArrayShape::JaggedOffset, PrimitiveArrayTypeInfo(PrimitiveType::Int64), {3}, {10}, {row, Null{}, row}});
    // Mixes nested arrays, a struct, a boxed double and a string in Object slots. The text "p9"
    // occurs both here and as the label of point 9, so one string is reached by two routes.
    Array* objects = SingleArray(document, TypeInfoOf(BinaryType::Object),
                                 {rect, jagged, make_point(9), Primitive{2.5}, document.Add(String{"p9"})});
    document.root = objects;
    EXPECT_TRUE(SameGraph(document.root, ReadOrFail(WriteOrFail(document)).root));
}

// .NET packs a run of nulls in an array: one ObjectNull, a one-byte count up to
// 255, a four-byte count beyond.
TEST(NrbfRoundTrip, NullRunsArePackedAsDotNetPacksThem) {
    // A run length and the exact bytes its record must have. Counts are little-endian: 70000 is
    // 0x00011170, written as 70 11 01 00.
    struct Case {
        std::size_t run;
        std::vector<std::uint8_t> record;
    };
    const std::vector<Case> cases = {
        {1, {0x0A}},
        {2, {0x0D, 0x02}},
        {255, {0x0D, 0xFF}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
        {70000, {0x0E, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        Document document;
        std::vector<Value> elements(c.run, Null{});
        // The string after the nulls ends the run, so the record under test is followed by another
        // element and not by the end of the array.
        elements.emplace_back(document.Add(String{"end"}));
        document.root = SingleArray(document, TypeInfoOf(BinaryType::String), elements);
        const std::vector<std::uint8_t> bytes = WriteOrFail(document);
        // Header (17), ArraySingleString id and length (9), then the run.
        ASSERT_GT(bytes.size(), 26 + c.record.size()) << c.run;
        // The size check above keeps this comparison inside the buffer. It is strict because the
        // closing string still has to follow the run.
        EXPECT_TRUE(std::equal(c.record.begin(), c.record.end(), bytes.begin() + 26)) << c.run;
        EXPECT_TRUE(SameGraph(document.root, ReadOrFail(bytes).root)) << c.run;
    }
}

// Packing applies to array elements, not to members: three null members in a row give three 0x0A
// bytes, where an array would give 0x0D 0x03. The values are left as AddClass made them, and the
// final 0x0B ends the message.
TEST(NrbfRoundTrip, NullClassMembersAreSeparateNulls) {
    Document document;
    Class* root = document.AddClass(Layout("Holder", {{"a", TypeInfoOf(BinaryType::String)},
                                                      {"b", TypeInfoOf(BinaryType::Object)},
                                                      {"c", TypeInfoOf(BinaryType::StringArray)}}));
    document.root = root;
    const std::vector<std::uint8_t> bytes = WriteOrFail(document);
    // Keeps bytes.end() - 4 valid when the write failed and returned nothing.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<std::uint8_t>{0x0A, 0x0A, 0x0A, 0x0B}));
}

TEST(NrbfWriter, RefusesDocumentsItCannotLayOut) {
    struct Case {
        const char* what;
        // Fills a fresh Document with a single defect, so a refusal can be put down to that
        // defect.
        std::function<void(Document&)> build;
    };
    const auto number = Layout("Number", {{"value", PrimitiveTypeInfo(PrimitiveType::Int32)}});
    const std::vector<Case> cases = {
        {"a null root", [](Document&) {}},
        {"a primitive root", [](Document& d) { d.root = Primitive{1}; }},
        {"a root pointing at nothing", [](Document& d) { d.root = static_cast<Class*>(nullptr); }},
        {"a primitive member holding another type",
         [&](Document& d) {
             Class* object = d.AddClass(number);
             // 1.0 is a double, while the layout declares the member as Int32.
             object->values[0] = Primitive{1.0};
             d.root = object;
         }},
        {"a primitive member holding null", [&](Document& d) { d.root = d.AddClass(number); }},
        {"fewer values than members",
         [&](Document& d) {
             Class* object = d.AddClass(number);
             // Leaves no values for a layout that declares one member.
             object->values.clear();
             d.root = object;
         }},
        {"elements that do not match the lengths",
         [](Document& d) {
             // Lengths 2 and 2 need four elements, and one is given.
             d.root = d.Add(Array{ArrayShape::Rectangular, TypeInfoOf(BinaryType::Object), {2, 2}, {}, {Null{}}});
         }},
        {"lower bounds on a plain array",
         [](Document& d) {
             // The shape decides whether bounds may be present at all, so even a bound of 0 is
             // refused. SingleArray leaves the list empty for this reason.
             d.root = d.Add(Array{ArrayShape::Single, TypeInfoOf(BinaryType::Object), {1}, {0}, {Null{}}});
         }},
        {"a primitive array of type String",
         [](Document& d) {
             // The array has length 0, so no element can be at fault and the element type alone
             // must cause the refusal.
             d.root = d.Add(Array{ArrayShape::Single, PrimitiveTypeInfo(PrimitiveType::String), {0}, {}, {}});
         }},
        {"a Char that is a lone surrogate",
         [](Document& d) {
             // Half of a surrogate pair has no UTF-8 form on its own.
             d.root = d.Add(Array{
                 ArrayShape::Single, PrimitiveTypeInfo(PrimitiveType::Char), {1}, {}, {Primitive{Char{u'\xD800'}}}});
         }},
        {"a struct that holds itself",
         [](Document& d) {
             // A class object may point at itself, as the cycle test shows. The true flag makes
             // this one a struct, which is a value and so can't contain itself; the writer has to
             // report that instead of recursing without end.
             Class* looped = d.AddClass(Layout("Loop", {{"inner", TypeInfoOf(BinaryType::Object)}}), true);
             looped->values[0] = looped;
             d.root = d.Add(Array{ArrayShape::Single, TypeInfoOf(BinaryType::Object), {1}, {}, {looped}});
         }},
    };
    for (const Case& c : cases) {
        Document document;
        c.build(document);
        // Calls Write directly, because WriteOrFail would turn the expected error into a test
        // failure.
        EXPECT_FALSE(Write(document).ok()) << c.what;
    }
}

}  // namespace
}  // namespace nrbf::testing
