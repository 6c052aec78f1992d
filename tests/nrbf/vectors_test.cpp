// Streams written by real BinaryFormatters decode to the values their README lists.

#include <array>
#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "nrbf/reader.hpp"
#include "nrbf_test_support.hpp"

namespace nrbf::testing {
namespace {

// Includes the file name in the failure message, since some tests here decode more than one file.
// On error the returned Document is empty, and the test goes on with it.
Document Decode(std::string_view file_name) {
    auto document = Read(ReadVector(file_name));
    if (!document) {
        ADD_FAILURE() << file_name << ": " << document.error().Describe();
        return {};
    }
    return std::move(document.value());
}

// The full assembly name as it stands in the stream, version, culture and key token included. It
// is compared whole, so the reader must not shorten or normalise it.
const char kProgramLibrary[] = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

TEST(NrbfVectors, PrimitiveMembersOfEveryTypeAreReadRaw) {
    const Document document = Decode("tvarney-primitives-class.nrbf");
    const Class* root = AsClass(document.root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layout->name, "TestData.Primitives");
    // The library is optional; an absent one compares unequal to the text, so this also proves
    // that it is present.
    EXPECT_EQ(root->layout->library, kProgramLibrary);

    // In the order the members stand in the stream, since the loop below compares by index. Char
    // is not among them.
    const std::array<PrimitiveType, 14> declared = {
        PrimitiveType::Boolean,  PrimitiveType::Byte,    PrimitiveType::SByte,  PrimitiveType::Int16,
        PrimitiveType::UInt16,   PrimitiveType::Int32,   PrimitiveType::UInt32, PrimitiveType::Int64,
        PrimitiveType::UInt64,   PrimitiveType::Single,  PrimitiveType::Double, PrimitiveType::Decimal,
        PrimitiveType::DateTime, PrimitiveType::TimeSpan};
    // Fatal on a mismatch, because the loop indexes the layout by the size of this list.
    ASSERT_EQ(root->layout->members.size(), declared.size());
    for (std::size_t i = 0; i < declared.size(); ++i) {
        EXPECT_EQ(root->layout->members[i].type, PrimitiveTypeInfo(declared[i])) << root->layout->members[i].name;
    }

    const Value& object = document.root;
    EXPECT_TRUE(PrimitiveOf<bool>(Get(object, "bool_v")));
    EXPECT_EQ(PrimitiveOf<std::uint8_t>(Get(object, "byte_v")), 75);
    EXPECT_EQ(PrimitiveOf<std::int8_t>(Get(object, "sbyte_v")), -39);
    EXPECT_EQ(PrimitiveOf<std::int16_t>(Get(object, "short_v")), -30754);
    EXPECT_EQ(PrimitiveOf<std::uint16_t>(Get(object, "ushort_v")), 61937);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(object, "int_v")), -2019964829);
    EXPECT_EQ(PrimitiveOf<std::uint32_t>(Get(object, "uint_v")), 4082738291u);
    // Close to the lower end of Int64. The UInt64 value below is larger than Int64 can hold, so
    // reading it as signed would show up.
    EXPECT_EQ(PrimitiveOf<std::int64_t>(Get(object, "long_v")), -9122372936854775843LL);
    EXPECT_EQ(PrimitiveOf<std::uint64_t>(Get(object, "ulong_v")), 17446744973709521615ULL);
    // Exact equality is right here: the member is read from its stored bits with no arithmetic, so
    // it must equal the nearest float to 745.01.
    EXPECT_EQ(PrimitiveOf<float>(Get(object, "float_v")), 745.01f);
    EXPECT_EQ(PrimitiveOf<double>(Get(object, "double_v")), 829.0192);
    // Decimals are kept as text. This one has 28 significant digits, far more than a double could
    // carry.
    EXPECT_EQ(PrimitiveOf<Decimal>(Get(object, "decimal_v")).text, "4310865659943.575646355933126");
    const DateTime date = PrimitiveOf<DateTime>(Get(object, "datetime_v"));
    // The top two bits of the raw value are the kind and the other 62 are the ticks. The leading
    // 0x80 gives binary 10, which is kind 2, and 0x3C34EB12 is 1010101010 ticks.
    EXPECT_EQ(date.raw, 0x800000003C34EB12ULL);
    EXPECT_EQ(date.ticks(), 1010101010);
    EXPECT_EQ(date.kind(), 2);  // local
    EXPECT_EQ(PrimitiveOf<TimeSpan>(Get(object, "timespan_v")).ticks, 324161010);
}

// Each array follows a simple formula in its index, so a single loop checks all of them and a
// shifted or swapped element stands out.
TEST(NrbfVectors, PrimitiveArraysOfFiveElements) {
    const Document document = Decode("tvarney-primitive-arrays-class.nrbf");
    const Value& root = document.root;
    EXPECT_EQ(ClassName(root), "TestData.PrimitiveArrays");

    const std::array<bool, 5> bools = {true, false, true, false, true};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(PrimitiveOf<bool>(At(Get(root, "bools"), i)), bools[i]);
        EXPECT_EQ(PrimitiveOf<std::uint8_t>(At(Get(root, "bytes"), i)), i);
        EXPECT_EQ(PrimitiveOf<std::int8_t>(At(Get(root, "sbytes"), i)), static_cast<std::int8_t>(i));
        EXPECT_EQ(PrimitiveOf<std::int16_t>(At(Get(root, "shorts"), i)), static_cast<std::int16_t>(i));
        EXPECT_EQ(PrimitiveOf<std::uint16_t>(At(Get(root, "ushorts"), i)), i);
        EXPECT_EQ(PrimitiveOf<std::int32_t>(At(Get(root, "ints"), i)), static_cast<std::int32_t>(i));
        EXPECT_EQ(PrimitiveOf<std::uint32_t>(At(Get(root, "uints"), i)), i);
        EXPECT_EQ(PrimitiveOf<std::int64_t>(At(Get(root, "longs"), i)), static_cast<std::int64_t>(i));
        EXPECT_EQ(PrimitiveOf<std::uint64_t>(At(Get(root, "ulongs"), i)), i);
        // The expected value is itself the result of a float addition and may be rounded
        // differently from the stored number, hence the tolerance. The doubles use
        // EXPECT_DOUBLE_EQ for the same reason.
        EXPECT_NEAR(PrimitiveOf<float>(At(Get(root, "floats"), i)), 10.827f + static_cast<float>(i), 1e-4);
        EXPECT_DOUBLE_EQ(PrimitiveOf<double>(At(Get(root, "doubles"), i)), 8.29 - static_cast<double>(i));
        // For i = 3 the text must be "103.10101010101".
        EXPECT_EQ(PrimitiveOf<Decimal>(At(Get(root, "decimals"), i)).text, std::to_string(100 + i) + ".10101010101");
        const DateTime date = PrimitiveOf<DateTime>(At(Get(root, "datetimes"), i));
        // Steps of ten ticks: i = 4 gives 1000050.
        EXPECT_EQ(date.ticks(), 1000010 + 10 * static_cast<std::int64_t>(i));
        EXPECT_EQ(date.kind(), 2);
        EXPECT_EQ(PrimitiveOf<TimeSpan>(At(Get(root, "timespans"), i)).ticks, 10 * static_cast<std::int64_t>(i));
    }
    // The member is declared as an array of a primitive type, which is a different type info from
    // the primitive itself.
    EXPECT_EQ(AsClass(root)->layout->members[0].type, PrimitiveArrayTypeInfo(PrimitiveType::Boolean));
}

TEST(NrbfVectors, RectangularJaggedAndOffsetArrays) {
    const Document document = Decode("tvarney-binaryarray-rect-jagged-offset.nrbf");
    const Value& root = document.root;
    // These members are declared by .NET type name. The comma marks a two-dimensional array and
    // the doubled brackets an array of arrays.
    EXPECT_EQ(AsClass(root)->layout->members[0].type.class_name, "System.Int32[,]");
    EXPECT_EQ(AsClass(root)->layout->members[2].type.class_name, "System.Int32[][]");

    // Both arrays hold the same numbers, so the bounds of the second must not affect how its
    // elements are stored.
    for (const char* name : {"rect", "rectOffset"}) {
        const Array* rect = AsArray(Get(root, name));
        ASSERT_NE(rect, nullptr) << name;
        EXPECT_EQ(rect->lengths, (std::vector<std::int32_t>{5, 5})) << name;
        for (std::size_t i = 0; i < 5; ++i) {
            for (std::size_t j = 0; j < 5; ++j) {
                // Elements are flat with the last index running fastest, and each value spells out
                // its position: row 2, column 3 is element 2 * 5 + 3 = 13 and holds 23.
                EXPECT_EQ(PrimitiveOf<std::int32_t>(rect->elements[i * 5 + j]), static_cast<std::int32_t>(i * 10 + j));
            }
        }
    }
    EXPECT_EQ(AsArray(Get(root, "rect"))->shape, ArrayShape::Rectangular);
    // Without an offset shape there are no bounds at all, rather than a list of zeros.
    EXPECT_TRUE(AsArray(Get(root, "rect"))->lower_bounds.empty());
    EXPECT_EQ(AsArray(Get(root, "rectOffset"))->shape, ArrayShape::RectangularOffset);
    // One lower bound for each dimension.
    EXPECT_EQ(AsArray(Get(root, "rectOffset"))->lower_bounds, (std::vector<std::int32_t>{1, 1}));

    const Array* jagged = AsArray(Get(root, "jagged"));
    ASSERT_NE(jagged, nullptr);
    EXPECT_EQ(jagged->shape, ArrayShape::Jagged);
    // The element type of the outer array is itself an array of Int32, so each row is a separate
    // Array object.
    EXPECT_EQ(jagged->element, PrimitiveArrayTypeInfo(PrimitiveType::Int32));
    ASSERT_EQ(jagged->elements.size(), 5u);
    for (std::size_t row = 0; row < 5; ++row) {
        const Array* items = AsArray(jagged->elements[row]);
        ASSERT_NE(items, nullptr);
        // Row r has r + 2 items, from 2 in the first row to 6 in the last. Rows of unequal length
        // are what sets this shape apart from a rectangular array.
        ASSERT_EQ(items->elements.size(), row + 2);
        for (std::size_t k = 0; k < items->elements.size(); ++k) {
            EXPECT_EQ(PrimitiveOf<std::int32_t>(items->elements[k]), static_cast<std::int32_t>(k));
        }
    }

    const Array* single_offset = AsArray(Get(root, "singleOffset"));
    ASSERT_NE(single_offset, nullptr);
    EXPECT_EQ(single_offset->shape, ArrayShape::SingleOffset);
    EXPECT_EQ(single_offset->lower_bounds, (std::vector<std::int32_t>{1}));
    // At counts from 0 even though the array's lower bound is 1, so index 0 is the first stored
    // element.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(PrimitiveOf<std::int32_t>(At(Get(root, "singleOffset"), i)), i);
}

// The matrix is read before the list that holds the entities, so the tiles name objects the reader
// has not met yet. Those references must be resolved later, and to the same objects, not to
// copies.
TEST(NrbfVectors, StructMatrixWithForwardReferencesIntoAList) {
    const Document document = Decode("tvarney-nested-classes-struct-matrix-list.nrbf");
    const Value& map = Get(document.root, "map");
    EXPECT_EQ(ClassName(map), "TestData.Map");
    EXPECT_EQ(PrimitiveOf<std::uint32_t>(Get(map, "width")), 10u);
    EXPECT_EQ(PrimitiveOf<std::uint32_t>(Get(map, "height")), 10u);

    const Array* tiles = AsArray(Get(map, "tiles"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->shape, ArrayShape::Rectangular);
    EXPECT_EQ(tiles->element, ClassTypeInfo("TestData.Tile", kProgramLibrary));
    ASSERT_EQ(tiles->elements.size(), 100u);
    // Turns row and column into a flat index for the 10 by 10 matrix: row 9, column 1 is element
    // 91.
    auto tile_id = [&](std::size_t i, std::size_t j) {
        return PrimitiveOf<std::int32_t>(Get(tiles->elements[i * 10 + j], "tile_id"));
    };
    // Tiles are structs, so the reader has to carry over the value-type mark that the writer
    // needs.
    EXPECT_TRUE(AsClass(tiles->elements[0])->value_type);
    // Comparing sets shows that the four corners are all different without fixing which corner has
    // which id.
    EXPECT_EQ((std::set<std::int32_t>{tile_id(0, 0), tile_id(0, 9), tile_id(9, 0), tile_id(9, 9)}),
              (std::set<std::int32_t>{5, 6, 7, 8}));
    std::set<std::int32_t> edges;
    // Runs over 1 to 8 to leave the corners out. Each edge must repeat its own first id, and the 8
    // by 8 interior must be 0.
    for (std::size_t k = 1; k < 9; ++k) {
        EXPECT_EQ(tile_id(0, k), tile_id(0, 1));
        EXPECT_EQ(tile_id(9, k), tile_id(9, 1));
        EXPECT_EQ(tile_id(k, 0), tile_id(1, 0));
        EXPECT_EQ(tile_id(k, 9), tile_id(1, 9));
        for (std::size_t inner = 1; inner < 9; ++inner) EXPECT_EQ(tile_id(k, inner), 0);
    }
    edges = {tile_id(0, 1), tile_id(9, 1), tile_id(1, 0), tile_id(1, 9)};
    // Since each edge was found uniform, one tile per edge is enough to show that the four edges
    // use four different ids.
    EXPECT_EQ(edges, (std::set<std::int32_t>{1, 2, 3, 4}));

    const Value& entities = Get(document.root, "entities");
    // The list has two entries in a backing array of four slots. The unused slots 2 and 3 are part
    // of the stream and must read as Null.
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(entities, "_size")), 2);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(entities, "_version")), 2);
    const Value& items = Get(entities, "_items");
    ASSERT_EQ(AsArray(items)->elements.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<Null>(At(items, 2)));
    EXPECT_TRUE(std::holds_alternative<Null>(At(items, 3)));
    // The tiles' forward references land on the very objects the list holds.
    EXPECT_EQ(AsClass(Get(tiles->elements[23], "entity")), AsClass(At(items, 0)));
    // Element 77 is row 7, column 7, and element 23 above is row 2, column 3. Comparing the
    // pointers proves identity, which comparing contents would not.
    EXPECT_EQ(AsClass(Get(tiles->elements[77], "entity")), AsClass(At(items, 1)));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Text(Get(At(items, i), "entityName")), "");
        EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(At(items, i), "level")), 0);
        EXPECT_EQ(PrimitiveOf<std::uint64_t>(Get(At(items, i), "xp")), 0u);
    }
    // Both names lead to one string object, so the reader keeps a repeated string shared.
    EXPECT_EQ(AsString(Get(At(items, 0), "entityName")), AsString(Get(At(items, 1), "entityName")));
}

TEST(NrbfVectors, StringArrayWithNullRunsAndRepeatedStrings) {
    const Document document = Decode("tvarney-string-array-nulls-refs.nrbf");
    const Array* array = AsArray(document.root);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->element.type, BinaryType::String);
    // nullptr marks a slot that must read as Null. There is a single null at index 2 and a run of
    // three at indexes 4 to 6, so a run counted wrongly would move the strings after it.
    const std::array<const char*, 9> expected = {"Hello World", "This is a test string", nullptr, "", nullptr, nullptr,
                                                 nullptr,       "Hello World",           ""};
    // A run of nulls counts as that many elements, so the total must be 9 after unpacking.
    ASSERT_EQ(array->elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i]) {
            EXPECT_EQ(Text(array->elements[i]), expected[i]) << i;
        } else {
            EXPECT_TRUE(std::holds_alternative<Null>(array->elements[i])) << i;
        }
    }
    // The repeats are compared by pointer: a reference in the stream must give the earlier string
    // object, not a second one with the same text.
    EXPECT_EQ(AsString(array->elements[7]), AsString(array->elements[0]));
    EXPECT_EQ(AsString(array->elements[8]), AsString(array->elements[3]));
}

TEST(NrbfVectors, AutoPropertiesWithDecimalAndByteArray) {
    const Document document = Decode("dodson-dataholder-autoprops-decimal-bytes.nrbf");
    const Value& root = document.root;
    // The plus sign separates a nested class from the class around it, and the reader keeps it as
    // written.
    EXPECT_EQ(ClassName(root), "CodeExamplesForXMLComments.Program+DataHolder");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    // value_or turns a missing library into a failed check instead of an exception.
    EXPECT_EQ(AsClass(root)->layout->library.value_or("").rfind("CodeExamplesForXMLComments, Version=1.0.0.0", 0), 0u);
    // An auto-property has no field name of its own, so the stream carries the one the C# compiler
    // generates, angle brackets included. Lookups must use that full name.
    EXPECT_EQ(Text(Get(root, "<Alpha>k__BackingField")), "Randy");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(root, "<Beta>k__BackingField")), 49);
    EXPECT_EQ(PrimitiveOf<Decimal>(Get(root, "<Gamma>k__BackingField")).text, "3.1415927");
    const Value& delta = Get(root, "<Delta>k__BackingField");
    ASSERT_EQ(AsArray(delta)->elements.size(), 17u);
    // The first 16 bytes climb in steps of 0x10, from 0x00 to 0xF0. Byte 16 is 0xFF and breaks the
    // pattern, so it is checked apart.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(PrimitiveOf<std::uint8_t>(At(delta, i)), i * 0x10);
    EXPECT_EQ(PrimitiveOf<std::uint8_t>(At(delta, 16)), 0xFF);
}

TEST(NrbfVectors, DictionaryOfKeyValueStructsWithByteArrays) {
    const Document document = Decode("griddomain-quartz-jobdatamap-dictionary.nrbf");
    const Value& root = document.root;
    EXPECT_EQ(ClassName(root), "Quartz.JobDataMap");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(root, "version")), 1);
    EXPECT_TRUE(PrimitiveOf<bool>(Get(root, "dirty")));
    const Value& map = Get(root, "map");
    // The name of a generic type contains its type arguments with their assembly names, so the
    // test compares the beginning alone.
    EXPECT_EQ(ClassName(map).rfind("System.Collections.Generic.Dictionary`2[[System.String", 0), 0u);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(map, "Version")), 3);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(map, "HashSize")), 17);
    // A class with no members is still a real object and must not be read as null.
    EXPECT_TRUE(AsClass(Get(map, "Comparer"))->layout->members.empty());
    const Value& pairs = Get(map, "KeyValuePairs");
    EXPECT_EQ(AsArray(pairs)->element.type, BinaryType::SystemClass);
    // The byte arrays are checked by length alone. Their differing sizes show that each key kept
    // its own value.
    const std::array<std::pair<const char*, std::size_t>, 3> expected = {
        {{"CommandKey", 242}, {"ScheduleKey", 318}, {"ExecutionOptionsKey", 416}}};
    ASSERT_EQ(AsArray(pairs)->elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The pairs are structs placed in the array, each with a string key and a separate Array
        // object as its value.
        EXPECT_TRUE(AsClass(At(pairs, i))->value_type);
        EXPECT_EQ(Text(Get(At(pairs, i), "key")), expected[i].first);
        const Array* bytes = AsArray(Get(At(pairs, i), "value"));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes->element, PrimitiveTypeInfo(PrimitiveType::Byte));
        EXPECT_EQ(bytes->elements.size(), expected[i].second);
    }
}

// Every class object reachable from the root, each once.
std::vector<const Class*> ReachableObjects(const Value& root) {
    // Walks the graph with an explicit stack, not by recursion, so depth is no problem. Results
    // come in stack order, where the last member of an object is visited first; callers should not
    // expect stream order.
    std::vector<const Class*> found;
    // Holds classes and arrays alike, hence the void pointers. Without it the walk would never end
    // on a graph where parent and child point at each other.
    std::set<const void*> seen;
    // The stack holds pointers to values inside the document, so the document must stay alive and
    // unchanged during the walk. The objects returned belong to it too.
    std::vector<const Value*> pending = {&root};
    while (!pending.empty()) {
        const Value* value = pending.back();
        pending.pop_back();
        // insert reports false for an object already seen, so its members are pushed only once.
        if (const Class* object = AsClass(*value); object && seen.insert(object).second) {
            found.push_back(object);
            for (const Value& member : object->values) pending.push_back(&member);
        } else if (const Array* array = AsArray(*value); array && seen.insert(array).second) {
            // Arrays are walked through but not returned, since the callers look for class
            // objects.
            for (const Value& element : array->elements) pending.push_back(&element);
        }
    }
    return found;
}

// Returns the first match in the order of ReachableObjects, or nullptr if there is none. Find
// gives a null pointer for an object without a "_name" member, so unrelated classes are passed
// over. The result points into the document and must not outlive it.
const Class* NodeNamed(const Value& root, std::string_view name) {
    for (const Class* object : ReachableObjects(root)) {
        if (const Value* value = object->Find("_name"); value && Text(*value) == name) return object;
    }
    return nullptr;
}

// The graph is too deep to spell out as paths, so the test finds nodes by name and then checks a
// few of their members. It covers classes from several libraries in one stream and the links
// between parents and children.
TEST(NrbfVectors, ThreeLibrariesAndParentChildCycles) {
    const Document document = Decode("quicksilver-promotion-settings-multi-library.nrbf");
    const Value& root = document.root;
    EXPECT_EQ(ClassName(root), "Apps_Marketing_Promotions_EntryCustomDiscount+Settings");
    EXPECT_EQ(AsClass(root)->layout->library.value_or("").rfind("Mediachase.ConsoleManager, Version=8.11.4.656", 0),
              0u);
    EXPECT_EQ(ClassName(Get(root, "ConditionExpression")),
              "Mediachase.BusinessFoundation.FilterExpressionNodeCollection");

    // Found by searching from the root, so the check does not depend on how deeply the node is
    // nested.
    const Class* condition = NodeNamed(root, "TargetLineItem.CatalogNode");
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(Text(*condition->Find("_value")), "shoes");

    Value target_value = Null{};
    const Class* target = NodeNamed(root, "get % off item");
    // Fatal, because the next lines dereference the node.
    ASSERT_NE(target, nullptr);
    target_value = *target->Find("_value");
    EXPECT_EQ(PrimitiveOf<double>(target_value), 25.0);  // a Double in an Object-typed field

    const Value& attributes = *target->Find("_attributes");
    EXPECT_EQ(ClassName(attributes), "System.Collections.Specialized.NameValueCollection");
    // The library belongs to each class, not to the stream: this object names a different one from
    // the root's.
    EXPECT_EQ(AsClass(attributes)->layout->library.value_or("").rfind("System, Version=4.0.0.0", 0), 0u);

    // A child's parent points back at the node that holds it.
    std::size_t cycles = 0;
    // Counts the nodes that their parent's child list really contains, compared by pointer. A
    // reader that copied nodes instead of sharing them would leave the count at 0.
    for (const Class* object : ReachableObjects(root)) {
        const Value* parent = object->Find("_parentNode");
        // Skips objects with no such member, and those whose parent is null, such as the top of a
        // tree.
        if (!parent || !AsClass(*parent)) continue;
        // .NET puts the base class name and a plus sign in front of a private field inherited from
        // that class, hence the odd member name. "_items" is then the backing array of the list
        // inside.
        const Array* siblings = AsArray(Get(Get(Get(*parent, "_childNodes"), "Collection`1+items"), "_items"));
        if (!siblings) continue;
        // Adds 1 when the pointers match. Spare slots in the backing array are null and so never
        // equal the object.
        for (const Value& sibling : siblings->elements) cycles += AsClass(sibling) == object;
    }
    EXPECT_GT(cycles, 0u);
}

TEST(NrbfVectors, ExceptionWithInnerExceptionAndData) {
    const Document document = Decode("dotnet-exception-with-inner-and-data.nrbf");
    const Value& root = document.root;
    EXPECT_EQ(ClassName(root), "System.Exception");
    // The class comes from the core library, which is recorded without a library name, so the
    // optional must be empty and not hold an empty text.
    EXPECT_FALSE(AsClass(root)->layout->library.has_value());
    EXPECT_EQ(Text(Get(root, "ClassName")), "System.Exception");
    EXPECT_EQ(Text(Get(root, "Message")), "message");
    EXPECT_EQ(Text(Get(root, "HelpURL")), "http://msdn.microsoft.com");
    EXPECT_EQ(Text(Get(root, "StackTraceString")), "StackTrace string...");
    EXPECT_EQ(Text(Get(root, "RemoteStackTraceString")), "Remote StackTrace string...");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(root, "RemoteStackIndex")), 0);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(root, "HResult")), 1000);
    EXPECT_EQ(Text(Get(root, "Source")), "Exception_Class_Samples");

    // Data is stored as a linked list, so the entries are reached through "head" and then "next",
    // not by index.
    const Value& head = Get(Get(root, "Data"), "head");
    EXPECT_EQ(Text(Get(head, "key")), "secret");
    // Keys and values are objects here: the first entry maps a string to a boxed bool and the
    // second an Int32 to a string. Each must keep its own type.
    EXPECT_TRUE(PrimitiveOf<bool>(Get(head, "value")));
    const Value& next = Get(head, "next");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(next, "key")), 1);
    EXPECT_EQ(Text(Get(next, "value")), "one");

    const Value& inner = Get(root, "InnerException");
    EXPECT_EQ(AsClass(inner)->layout, AsClass(root)->layout);  // ClassWithId reuses the outer metadata
    EXPECT_EQ(Text(Get(inner, "Message")), "Inner exception message");
    // This is 0x80131500 read as a signed number, the HResult .NET gives a plain System.Exception.
    // The outer exception has 1000 instead, so the two can't be confused.
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(inner, "HResult")), -2146233088);
    // Both exceptions share one string object for the class name.
    EXPECT_EQ(AsString(Get(inner, "ClassName")), AsString(Get(root, "ClassName")));
    EXPECT_TRUE(std::holds_alternative<Null>(Get(inner, "Data")));
}

TEST(NrbfVectors, BoxedRootPrimitivesAreClassRecords) {
    const Document boxed_double = Decode("dotnet-boxed-double-minvalue.nrbf");
    EXPECT_EQ(ClassName(boxed_double.root), "System.Double");
    // lowest() is the most negative double, which .NET calls MinValue. min() would be the smallest
    // positive normal number.
    EXPECT_EQ(PrimitiveOf<double>(Get(boxed_double.root, "m_value")), std::numeric_limits<double>::lowest());

    const Document boxed_decimal = Decode("dotnet-boxed-decimal-minusone.nrbf");
    EXPECT_EQ(ClassName(boxed_decimal.root), "System.Decimal");
    // A Decimal of -1 consists of the integer 1 in "lo" and a sign in the top bit of "flags". With
    // a scale of 0 no other bit is set, which leaves 0x80000000, the smallest Int32.
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(boxed_decimal.root, "flags")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(boxed_decimal.root, "hi")), 0);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(boxed_decimal.root, "lo")), 1);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(boxed_decimal.root, "mid")), 0);
}

TEST(NrbfVectors, RootStringLengthCountsUtf8Bytes) {
    const Document document = Decode("dotnet-string-utf8-nihao.nrbf");
    // Two characters of three bytes each. The length in front of the string is 6, so a reader that
    // counted characters would stop after 2 bytes.
    EXPECT_EQ(Text(document.root), "\xE4\xBD\xA0\xE5\xA5\xBD");
}

TEST(NrbfVectors, ArrayListHoldsTypedPrimitiveStringAndNulls) {
    const Document document = Decode("touki-arraylist-arraysingleobject.nrbf");
    EXPECT_EQ(ClassName(document.root), "System.Collections.ArrayList");
    // Three entries in a backing array of four slots: item 2 is a null that was added to the list,
    // while item 3 is unused space. Both read as Null, and "_size" alone tells them apart.
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(document.root, "_size")), 3);
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(document.root, "_version")), 3);
    const Value& items = Get(document.root, "_items");
    EXPECT_EQ(AsArray(items)->element.type, BinaryType::Object);
    ASSERT_EQ(AsArray(items)->elements.size(), 4u);
    // The number keeps its Int32 type although the array's slots are declared as Object.
    EXPECT_EQ(PrimitiveOf<std::int32_t>(At(items, 0)), 1);
    EXPECT_EQ(Text(At(items, 1)), "two");
    EXPECT_TRUE(std::holds_alternative<Null>(At(items, 2)));
    EXPECT_TRUE(std::holds_alternative<Null>(At(items, 3)));
}

TEST(NrbfVectors, ArrayOfUserClassIsABinaryArray) {
    const Document document = Decode("touki-user-class-array-binaryarray.nrbf");
    const Array* array = AsArray(document.root);
    ASSERT_NE(array, nullptr);
    // The element type carries both the class name and its library, and both must match for the
    // type infos to be equal.
    EXPECT_EQ(array->element, ClassTypeInfo("Touki.Resources.RegisteredPayload",
                                            "FixtureGenerator, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
    ASSERT_EQ(array->elements.size(), 2u);
    EXPECT_EQ(Text(Get(array->elements[0], "Name")), "first");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(array->elements[0], "Number")), 1);
    // A null reference to the class's own type, read as Null and not as a missing member.
    EXPECT_TRUE(std::holds_alternative<Null>(Get(array->elements[0], "Next")));
    EXPECT_EQ(Text(Get(array->elements[1], "Name")), "second");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(array->elements[1], "Number")), 2);
}

// The smallest possible cycle: the object refers to its own id while its members are still being
// read, so the reader must already know the object by then.
TEST(NrbfVectors, ObjectReferringToItself) {
    const Document document = Decode("touki-self-cycle-reference.nrbf");
    EXPECT_EQ(Text(Get(document.root, "Name")), "cycle");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(document.root, "Number")), 7);
    EXPECT_EQ(AsClass(Get(document.root, "Next")), AsClass(document.root));
}

TEST(NrbfVectors, GameRecordsCarryTheirMemberTypes) {
    // Both files must have the same layout, whatever their values are.
    for (const char* file : {"mono-savedata-fresh.nrbf", "mono-savedata-sample.nrbf"}) {
        const Document document = Decode(file);
        const Class* root = AsClass(document.root);
        ASSERT_NE(root, nullptr) << file;
        EXPECT_EQ(root->layout->name, "SaveData");
        EXPECT_EQ(root->layout->library, "BakeryRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
        // Fatal, since members 16 and 28 are read by index below.
        ASSERT_EQ(root->layout->members.size(), 34u);
        EXPECT_EQ(root->layout->members[16].name, "shopElements");
        // An array of a user class is declared as a class type whose name ends in "[]", with the
        // library of its element class. An array of a primitive has its own kind of type info, as
        // member 28 shows.
        EXPECT_EQ(root->layout->members[16].type, ClassTypeInfo("ShopElement[]", *root->layout->library));
        EXPECT_EQ(root->layout->members[28].type, PrimitiveArrayTypeInfo(PrimitiveType::Int32));
    }
    const Document fresh = Decode("mono-savedata-fresh.nrbf");
    EXPECT_TRUE(PrimitiveOf<bool>(Get(fresh.root, "IsNewUser")));
    // Stored as a Double, so it must be read as one even though the value is a whole number.
    EXPECT_EQ(PrimitiveOf<double>(Get(fresh.root, "Level")), 1.0);
    EXPECT_EQ(Text(Get(fresh.root, "ShopMultiplier")), "x1");
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(fresh.root, "volume")), 2);
    // The member is declared as an array but holds null here. The declared type stays in the
    // layout either way.
    EXPECT_TRUE(std::holds_alternative<Null>(Get(fresh.root, "shopElements")));

    const Document sample = Decode("mono-savedata-sample.nrbf");
    const Value& managers = Get(sample.root, "managerElements");
    // The array keeps its full length of 17, with the last three slots null, so nulls at the end
    // must not be dropped.
    ASSERT_EQ(AsArray(managers)->elements.size(), 17u);
    for (std::size_t i = 14; i < 17; ++i) EXPECT_TRUE(std::holds_alternative<Null>(At(managers, i)));
    EXPECT_EQ(Text(Get(At(Get(sample.root, "shopElements"), 0), "Name")), "Homebaked");
    // Two separate members point at one string object. Comparing pointers shows that the reader
    // kept the reference.
    EXPECT_EQ(AsString(Get(sample.root, "DailyTime")), AsString(Get(sample.root, "LoginStreakRecorded")));
}

}  // namespace
}  // namespace nrbf::testing
