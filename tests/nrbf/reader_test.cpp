// The reader on hand-made streams: records no vector holds, and bytes that must
// be refused with an error rather than a crash, a hang or a huge allocation.

#include <gtest/gtest.h>

#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"
#include "nrbf_test_support.hpp"

namespace nrbf::testing {
namespace {

// Builds a Pair whose left member is a boxed number and whose right member is an object of a
// system class. With no types in the records, the layout is expected to give Object for the
// members, and the system class to have no library at all rather than an empty name.
TEST(NrbfReader, UntypedClassRecordsHoldEveryMemberAsARecord) {
    StreamBuilder stream;
    stream.Header().Library(2);
    // ClassWithMembers: names, no types, then the library.
    stream.Byte(0x03).Int32(1).Text("Pair").Int32(2).Text("left").Text("right").Int32(2);
    stream.Raw({0x08, 0x08}).Int32(5);  // MemberPrimitiveTyped Int32 5
    // Id 3 is defined only by the record that follows, so the reader must resolve a reference that
    // points forward.
    stream.Byte(0x09).Int32(3);
    // SystemClassWithMembers: names only.
    stream.Byte(0x02).Int32(3).Text("System.Tuple").Int32(1).Text("item").Byte(0x0A);
    stream.End();
    auto document = Read(stream.bytes);
    // A fatal assertion, because the lines below take the value out of the document.
    ASSERT_TRUE(document) << document.error().Describe();
    const Value& root = document.value().root;
    EXPECT_EQ(AsClass(root)->layout->library, "Tests");
    EXPECT_EQ(AsClass(root)->layout->members[0].type, TypeInfoOf(BinaryType::Object));
    EXPECT_EQ(PrimitiveOf<std::int32_t>(Get(root, "left")), 5);
    EXPECT_EQ(ClassName(Get(root, "right")), "System.Tuple");
    EXPECT_FALSE(AsClass(Get(root, "right"))->layout->library.has_value());
}

TEST(NrbfReader, LibraryRecordsMayStandBetweenValues) {
    StreamBuilder stream;
    stream.Header().Library(2).ObjectClass(1, "Holder", {"a", "b"}, 2);
    // Inner has no members, so its metadata alone completes the value of a. Its negative id is
    // what marks it as a struct, which the value_type check below confirms.
    stream.Library(3, "Other").ObjectClass(-4, "Inner", {}, 3);  // a struct of a library not seen before
    // Another library record stands before the null that fills b, so the reader has to pass over
    // it while a member is still open.
    stream.Library(5, "Third").Byte(0x0A);
    stream.End();
    auto document = Read(stream.bytes);
    ASSERT_TRUE(document) << document.error().Describe();
    const Class* inner = AsClass(Get(document.value().root, "a"));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->value_type);
    EXPECT_EQ(inner->layout->library, "Other");
}

TEST(NrbfReader, LongNullRunsCountTowardTheArray) {
    StreamBuilder stream;
    // The array holds 300 elements: a run of 299 nulls with a 32-bit count fills indexes 0 to 298,
    // and the string takes index 299. A count of 299 would not fit in the one-byte form of the
    // run, record 0x0D.
    stream.Header().Byte(0x10).Int32(1).Int32(300).Byte(0x0E).Int32(299).Byte(0x06).Int32(2).Text("last").End();
    auto document = Read(stream.bytes);
    ASSERT_TRUE(document) << document.error().Describe();
    const Array* array = AsArray(document.value().root);
    ASSERT_EQ(array->elements.size(), 300u);
    EXPECT_TRUE(std::holds_alternative<Null>(array->elements[298]));
    EXPECT_EQ(Text(array->elements[299]), "last");
}

TEST(NrbfReader, CharIsOneUtf8Character) {
    StreamBuilder stream;
    // The array length counts characters, not bytes: three elements take up six bytes here.
    stream.Header().Byte(0x0F).Int32(1).Int32(3).Byte(static_cast<std::uint8_t>(PrimitiveType::Char));
    // The elements are one, two and three bytes long. C3 A9 carries the bits 00011 101001, which
    // is U+00E9, and E2 82 AC carries 0010 000010 101100, which is U+20AC. A wrong width for one
    // would shift all that follow.
    stream.Raw({'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}).End();
    auto document = Read(stream.bytes);
    ASSERT_TRUE(document) << document.error().Describe();
    const Value& root = document.value().root;
    EXPECT_EQ(PrimitiveOf<Char>(At(root, 0)).code, u'A');
    EXPECT_EQ(PrimitiveOf<Char>(At(root, 1)).code, u'\u00E9');
    EXPECT_EQ(PrimitiveOf<Char>(At(root, 2)).code, u'\u20AC');
}

// Structs held in place, one inside the other, `levels` deep under a root class.
std::vector<std::uint8_t> NestedStructs(int levels) {
    StreamBuilder stream;
    stream.Header().Library(2).ObjectClass(1, "Outer", {"inner"}, 2);
    // The first struct spells out its metadata, and the records after it borrow that by naming id
    // -3.
    stream.ObjectClass(-3, "Inner", {"inner"}, 2);
    // Each further level is a short record with a new id and the id of the metadata. For levels =
    // 3 the loop adds -4 and -5 under -3, so the ids stay distinct and negative, which keeps them
    // structs.
    for (int level = 1; level < levels; ++level) stream.Byte(0x01).Int32(-3 - level).Int32(-3);
    // One null is enough to finish every level, as each struct has a single member and the
    // innermost one is the last still waiting for a value.
    stream.Byte(0x0A);
    return stream.End().bytes;
}

// The argument counts the structs below Outer, not Outer itself: kMaxDepth of them must read, and
// one more must be refused. Writing the deepest document checks that the writer's limit is no
// tighter than the reader's.
TEST(NrbfReader, NestingIsBoundedAndEveryAllowedDepthWritesBack) {
    auto deepest = Read(NestedStructs(static_cast<int>(kMaxDepth)));
    ASSERT_TRUE(deepest) << deepest.error().Describe();
    EXPECT_TRUE(Write(deepest.value()).ok());
    const auto too_deep = Read(NestedStructs(static_cast<int>(kMaxDepth) + 1));
    ASSERT_FALSE(too_deep.ok());
    // Checking the text proves that the depth was the cause, and not some other mistake in the
    // built stream.
    EXPECT_NE(too_deep.error().message.find("nest deeper"), std::string::npos);
}

// One stream to refuse. The message is matched as a substring, so a case passes only if the reader
// fails for the expected reason, while the rest of the wording may change.
struct Malformed {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;  // a part of the error message
};

// Header returns a reference to the temporary builder; returning by value copies it before the
// temporary is gone.
StreamBuilder Stream() {
    return StreamBuilder().Header();
}

std::vector<Malformed> MalformedStreams() {
    // Takes the builder by value and returns a copy, so a case can go on chaining. The result has
    // a complete root with id 1 but no MessageEnd.
    const auto string_root = [](StreamBuilder stream) { return stream.Byte(0x06).Int32(1).Text("root"); };
    // Stops right where the value of the only member a is due, so whatever a case appends is read
    // as that value.
    const auto holder = [](StreamBuilder stream) { return stream.Library(2).ObjectClass(1, "Holder", {"a"}, 2); };
    // Some cases hinge on their numbers. A string prefix of 7F claims 127 bytes where two follow.
    // ED A0 80 would decode to U+D800, a surrogate. Dimensions of 65536 by 65536 multiply to 2^32,
    // which wraps to 0 in 32 bits. In the absurd object array the run of nulls matches the length
    // exactly, so the refusal must come from a limit on elements and not from a mismatch.
    return {
        {"no bytes", {}, "stream ends"},
        {"no header", StreamBuilder().Byte(0x06).Int32(1).Text("x").End().bytes, "header"},
        {"a cut header", {0x00, 0x01, 0x00}, "stream ends"},
        {"format version 2.0", StreamBuilder().Byte(0).Int32(1).Int32(-1).Int32(2).Int32(0).End().bytes, "version"},
        {"root id 0", StreamBuilder().Header(0).End().bytes, "root id"},
        {"no MessageEnd", string_root(Stream()).bytes, "MessageEnd"},
        {"a root that is never defined", StreamBuilder().Header(7).Byte(0x06).Int32(1).Text("x").End().bytes,
         "never defined"},
        {"an unknown record type", Stream().Byte(0x20).End().bytes, "unknown record type"},
        {"a remoting record", Stream().Byte(0x15).End().bytes, "unknown record type"},
        {"a null at the top level", Stream().Byte(0x0A).End().bytes, "cannot stand here"},
        {"a second header", Stream().Header().End().bytes, "cannot stand here"},
        {"a string longer than the bytes left", Stream().Byte(0x06).Int32(1).Raw({0x7F, 'a', 'b'}).bytes,
         "runs past the end"},
        {"a length prefix of six bytes", Stream().Byte(0x06).Int32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).End().bytes,
         "malformed"},
        {"an object id defined twice", string_root(Stream()).Byte(0x06).Int32(1).Text("again").End().bytes,
         "defined twice"},
        {"object id 0", Stream().Byte(0x06).Int32(0).Text("x").End().bytes, "id 0"},
        {"a dangling reference", holder(Stream()).Byte(0x09).Int32(5).End().bytes, "never defined"},
        {"a reference to a struct",
         [&] {
             StreamBuilder stream = Stream().Library(2).ObjectClass(1, "Holder", {"a", "b"}, 2);
             // The struct itself fills a; b then refers to its id -3, so the id is known and only
             // the kind of its target is wrong.
             stream.ObjectClass(-3, "Inner", {}, 2).Byte(0x09).Int32(-3);
             return stream.End().bytes;
         }(),
         "struct"},
        {"a class that takes its metadata from itself", Stream().Byte(0x01).Int32(1).Int32(1).End().bytes,
         "not defined before"},
        {"metadata taken from a string", string_root(Stream()).Byte(0x01).Int32(2).Int32(1).End().bytes,
         "not defined before"},
        {"a library used before it is defined", Stream().ObjectClass(1, "Holder", {"a"}, 9).Byte(0x0A).End().bytes,
         "library id 9"},
        {"a library defined twice", Stream().Library(2).Library(2, "again").End().bytes, "defined twice"},
        {"a member count past the bytes left",
         Stream().Library(2).Byte(0x05).Int32(1).Text("C").Int32(1000000).End().bytes, "do not fit"},
        {"a negative member count", Stream().Byte(0x04).Int32(1).Text("C").Int32(-1).End().bytes, "negative"},
        {"an unknown member type", Stream().Byte(0x04).Int32(1).Text("C").Int32(1).Text("m").Byte(8).End().bytes,
         "unknown"},
        {"primitive type 4", Stream().Byte(0x04).Int32(1).Text("C").Int32(1).Text("m").Raw({0, 4}).End().bytes,
         "not a value type"},
        {"a typed primitive of type String", holder(Stream()).Raw({0x08, 18, 0x00}).End().bytes, "not a value type"},
        {"a typed primitive of type Null", holder(Stream()).Raw({0x08, 17}).End().bytes, "not a value type"},
        {"a Boolean of 2", holder(Stream()).Raw({0x08, 1, 2}).End().bytes, "Boolean"},
        {"a Char that is not UTF-8", holder(Stream()).Raw({0x08, 3, 0xFF}).End().bytes, "Char"},
        {"a Char that is a surrogate", holder(Stream()).Raw({0x08, 3, 0xED, 0xA0, 0x80}).End().bytes, "Char"},
        {"a run of nulls in a class member", holder(Stream()).Raw({0x0D, 0x02}).End().bytes, "outside an array"},
        {"a run of nulls longer than the array", Stream().Byte(0x10).Int32(1).Int32(2).Raw({0x0D, 0x05}).End().bytes,
         "does not fit"},
        {"an empty run of nulls", Stream().Byte(0x10).Int32(1).Int32(2).Byte(0x0E).Int32(0).End().bytes,
         "does not fit"},
        {"a negative array length", Stream().Byte(0x11).Int32(1).Int32(-5).End().bytes, "negative"},
        {"primitive elements past the bytes left", Stream().Byte(0x0F).Int32(1).Int32(100000).Byte(8).End().bytes,
         "do not fit"},
        {"an absurd object array",
         Stream().Byte(0x10).Int32(1).Int32(0x7FFFFFFF).Byte(0x0E).Int32(0x7FFFFFFF).End().bytes, "elements in all"},
        {"a primitive array of type Null", Stream().Byte(0x0F).Int32(1).Int32(1000).Byte(17).End().bytes,
         "not a value type"},
        {"an unknown array type", Stream().Byte(0x07).Int32(1).Byte(6).Int32(1).Int32(1).Byte(2).End().bytes,
         "array type"},
        {"a rank of 0", Stream().Byte(0x07).Int32(1).Byte(2).Int32(0).Byte(2).End().bytes, "rank"},
        {"a rank of 33", Stream().Byte(0x07).Int32(1).Byte(2).Int32(33).End().bytes, "rank"},
        {"a plain array of rank 2", Stream().Byte(0x07).Int32(1).Byte(0).Int32(2).Int32(1).Int32(1).Byte(2).End().bytes,
         "rank"},
        {"dimensions that multiply past any array",
         Stream().Byte(0x07).Int32(1).Byte(2).Int32(2).Int32(65536).Int32(65536).Byte(2).End().bytes, "multiply"},
        {"an unknown element type", Stream().Byte(0x07).Int32(1).Byte(0).Int32(1).Int32(1).Byte(9).End().bytes,
         "element type"},
        {"a value record that is MessageEnd", holder(Stream()).End().bytes, "cannot stand here"},
    };
}

TEST(NrbfReader, RefusesMalformedStreams) {
    for (const Malformed& c : MalformedStreams()) {
        const auto document = Read(c.bytes);
        // Fatal, because error() is read next; the first stream that is accepted ends the test and
        // is named in the output.
        ASSERT_FALSE(document.ok()) << c.what;
        EXPECT_NE(document.error().message.find(c.message), std::string::npos)
            << c.what << ": " << document.error().Describe();
        // The offset may equal the size, since an error at the end of the input lies just past the
        // last byte.
        EXPECT_LE(document.error().offset, c.bytes.size()) << c.what;
    }
}

// Needs at least one byte, as the unsigned subtraction would wrap on an empty vector.
std::size_t MessageEndOffset(const std::vector<std::uint8_t>& bytes) {
    // Every vector ends with its MessageEnd byte.
    return bytes.size() - 1;
}

TEST(NrbfReader, EveryCutOfEveryVectorIsAnError) {
    for (const auto& file : VectorFiles()) {
        const std::vector<std::uint8_t> bytes = ReadBytes(file);
        // The bound is inclusive, yet the whole file is not tried: at the last length the span
        // holds everything but the MessageEnd byte. A file of 10 bytes is cut at 0 to 9.
        for (std::size_t length = 0; length <= MessageEndOffset(bytes); ++length) {
            // The span views a prefix of the same buffer, so a cut costs no copy.
            const auto document = Read(std::span(bytes.data(), length));
            ASSERT_FALSE(document.ok()) << file.filename() << " cut at " << length;
            EXPECT_LE(document.error().offset, length) << file.filename() << " cut at " << length;
        }
    }
}

// A flipped bit may still make a valid stream; what it must never do is crash,
// or give a document that does not survive writing and reading back.
TEST(NrbfReader, FlippedBitsGiveAnErrorOrAConsistentDocument) {
    for (const auto& file : VectorFiles()) {
        std::vector<std::uint8_t> bytes = ReadBytes(file);
        // Files of up to 1000 bytes have all eight bits of each byte flipped, at most 8000
        // streams. Larger ones get one flip per byte to bound the running time.
        const bool every_bit = bytes.size() <= 1000;
        for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
            for (int bit = 0; bit < 8; ++bit) {
                // The bit moves with the offset, so byte 10 has bit 2 flipped and all bit
                // positions get their turn across the file.
                if (!every_bit && bit != static_cast<int>(offset % 8)) continue;
                bytes[offset] = static_cast<std::uint8_t>(bytes[offset] ^ (1u << bit));
                const auto document = Read(bytes);
                // A refusal is a valid outcome and needs no further check; an accepted stream must
                // pass the whole round trip.
                if (document) {
                    const auto written = Write(document.value());
                    ASSERT_TRUE(written.ok()) << file.filename() << " byte " << offset << " bit " << bit;
                    const auto reread = Read(written.value());
                    ASSERT_TRUE(reread.ok()) << file.filename() << " byte " << offset << " bit " << bit;
                    // Graphs are compared instead of bytes, which leaves the writer free to encode
                    // the same content with other records.
                    EXPECT_TRUE(SameGraph(document.value().root, reread.value().root))
                        << file.filename() << " byte " << offset << " bit " << bit;
                }
                // The same mask applied again restores the byte. Without this the flips would pile
                // up, and later streams would differ from the file in more than one bit.
                bytes[offset] = static_cast<std::uint8_t>(bytes[offset] ^ (1u << bit));
            }
        }
    }
}

// Inputs the fuzzer once found troublesome stay here for good.
TEST(NrbfReader, FormerFuzzerFindingsAreHandled) {
    // The folder must exist, as directory_iterator throws otherwise. New inputs are picked up
    // without a change here.
    const std::filesystem::path folder = std::filesystem::path(BAKEHOUSE_TEST_DATA_DIR) / "nrbf" / "crashers";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Notes kept beside the inputs as .md files are not streams and are skipped.
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        const auto document = Read(ReadBytes(entry.path()));
        if (!document) continue;
        const auto written = Write(document.value());
        ASSERT_TRUE(written.ok()) << entry.path().filename() << ": " << written.error().Describe();
        const auto reread = Read(written.value());
        ASSERT_TRUE(reread.ok()) << entry.path().filename() << ": " << reread.error().Describe();
        // Compares the second output with the first, not with the input: the input may be encoded
        // differently, but writing what was just written must give the same bytes.
        EXPECT_TRUE(Write(reread.value()).value() == written.value()) << entry.path().filename();
    }
}

}  // namespace
}  // namespace nrbf::testing
