/*
 * Serializes a Document into one MS-NRBF stream in a single pass over a growing buffer. A string
 * root is written at once; a class instance or array root goes into a queue, which is then drained
 * until no record waits. Writing a record turns the instances and arrays it refers to into ids,
 * queueing them on first sight, while strings and structs are written in place. One counter
 * supplies all ids, so the order of look-ups and writes decides the numbers in the output. Library
 * names and class layouts are remembered once written, because later records name them by id.
 */
#include "nrbf/writer.hpp"

#include <algorithm>
#include <bit>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "nrbf/reader.hpp"
#include "nrbf/wire.hpp"

namespace nrbf {
namespace {

using wire::RecordType;

// Compares the layouts behind the pointers, so equal layouts stored at different addresses become
// one map key. Neither pointer may be null.
struct LayoutContentLess {
    bool operator()(const ClassLayout* left, const ClassLayout* right) const { return *left < *right; }
};

// Holds the state of one stream and serves for one Run: ids, known strings and layouts carry over
// from record to record, and Run moves the buffer out. Several maps keep pointers or views into
// the Document, which must stay alive and unchanged meanwhile.
class Writer {
public:
    Result<std::vector<std::uint8_t>> Run(const Document& document) {
        WriteHeader();
        // Each path that returns false has gone through Fail, so error_ is set here. The root must
        // come before the queue, because the look-up it makes is what claims id 1.
        if (!WriteRoot(document.root) || !WriteQueued()) return *error_;
        WriteRecordType(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    // An object waiting for its own record, with the id its references already use.
    struct Pending {
        std::variant<const Class*, const Array*> object;
        std::int32_t id;
    };

    // Keeps the first error and ignores later ones, with the number of bytes written so far as its
    // offset. It returns false so that callers can fail and return in one statement.
    bool Fail(std::string message) {
        if (!error_) error_ = Error{out_.size(), std::move(message)};
        return false;
    }

    void WriteByte(std::uint8_t byte) { out_.push_back(byte); }

    template <class T>
    void WriteLittleEndian(T value) {
        using Bits = std::make_unsigned_t<T>;
        // Going through the unsigned type of the same width makes the shifts well defined for
        // negative values: an Int32 of -1 comes out as FF FF FF FF, and 1 as 01 00 00 00.
        const auto bits = static_cast<Bits>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) WriteByte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    void WriteInt32(std::int32_t value) { WriteLittleEndian(value); }
    void WriteRecordType(RecordType type) { WriteByte(static_cast<std::uint8_t>(type)); }

    // The prefix counts bytes, not characters, in groups of seven bits with the lowest group
    // first; the high bit says that another byte follows. A length of 300 gives AC 02, since 300 &
    // 0x7F is 0x2C and 300 >> 7 is 2. An empty text is the single byte 00.
    void WriteLengthPrefixedString(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            WriteByte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        WriteByte(static_cast<std::uint8_t>(length));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    // .NET's ObjectWriter hands out ids from one counter, and every look-up of an
    // object (a string, class instance, array or library name) takes a number from
    // it, whether the object is new or not, unless it is the object looked up last.
    // Ids in its streams therefore have gaps, and so do ours.
    struct LookUp {
        std::int32_t id;
        bool is_new;
    };

    // Looking up A, A, B, A, C from a fresh counter returns 1, 1, 2, 1, 4: the second A repeats
    // the last look-up and takes nothing, while the later A burns number 3. The maps for objects,
    // strings and libraries share the counter and last_looked_up_, so a string between two
    // look-ups of one array also costs a number.
    template <class Map, class Key>
    LookUp Find(Map& ids, const Key& key) {
        auto found = ids.find(key);
        if (found != ids.end() && static_cast<const void*>(&*found) == last_looked_up_) return {found->second, false};
        const std::int32_t fresh = next_id_++;
        if (found == ids.end()) found = ids.emplace(key, fresh).first;
        // The address of the map entry identifies the object across all maps. This relies on
        // std::unordered_map keeping its elements in place when it rehashes; a container that
        // moves them would break the comparison above.
        last_looked_up_ = &*found;
        // The stored id equals the fresh number just when the entry was added by this call; for an
        // older entry the fresh number is dropped.
        return {found->second, found->second == fresh};
    }

    void WriteHeader() {
        WriteRecordType(RecordType::SerializedStreamHeader);
        WriteInt32(1);  // the root is looked up first, so it takes the first id
        WriteInt32(wire::kHeaderId);
        WriteInt32(wire::kMajorVersion);
        WriteInt32(wire::kMinorVersion);
    }

    // Tells a null pointer alternative from the Null alternative. Null is a legitimate value with
    // a record of its own, while a null pointer is refused before it can be dereferenced.
    static bool PointsAtNothing(const Value& value) {
        return std::visit(
            [](const auto& item) {
                if constexpr (std::is_pointer_v<std::decay_t<decltype(item)>>) {
                    return item == nullptr;
                } else {
                    return false;
                }
            },
            value);
    }

    // A string is written here in full; an instance or array is merely queued, and its record
    // follows from WriteQueued. A root holding Null or a primitive falls through to the last
    // error.
    bool WriteRoot(const Value& root) {
        if (PointsAtNothing(root)) return Fail("the root points at no object");
        if (const auto* string = std::get_if<String*>(&root)) return WriteString(**string);
        if (const auto* object = std::get_if<Class*>(&root)) {
            ReferenceId(*object);
            return true;
        }
        if (const auto* array = std::get_if<Array*>(&root)) {
            ReferenceId(*array);
            return true;
        }
        return Fail("the root is not an object");
    }

    // Drains the queue in first-in, first-out order, and records written here may add to it. An
    // object enters it once, when its id is new, so cycles between objects come to an end.
    bool WriteQueued() {
        while (!queue_.empty()) {
            // Copied out because pop_front destroys the entry. Depth starts again at 0 for each
            // queued object, since a reference does not nest its target inside the record.
            const Pending next = queue_.front();
            queue_.pop_front();
            const bool written =
                std::visit([&](const auto* object) { return WriteObject(*object, next.id, 0); }, next.object);
            if (!written) return false;
        }
        return true;
    }

    // The id of a class instance or array, queueing its record when it is new.
    template <class T>
    std::int32_t ReferenceId(const T* object) {
        // Instances and arrays are told apart by address, not by content: two equal arrays at
        // different addresses get two records.
        const LookUp found = Find(ids_, static_cast<const void*>(object));
        if (found.is_new) queue_.push_back(Pending{object, found.id});
        return found.id;
    }

    void WriteMemberReference(std::int32_t id) {
        WriteRecordType(RecordType::MemberReference);
        WriteInt32(id);
    }

    template <class T>
    void WriteReference(const T* object) {
        WriteMemberReference(ReferenceId(object));
    }

    // Equal texts count as one string object: written in place once, referred to afterwards.
    bool WriteString(const String& string) {
        // The key is a view of the text inside the Document, not a copy.
        const LookUp found = Find(string_ids_, std::string_view(string.text));
        if (!found.is_new) {
            WriteMemberReference(found.id);
            return true;
        }
        WriteRecordType(RecordType::BinaryObjectString);
        WriteInt32(found.id);
        WriteLengthPrefixedString(string.text);
        return true;
    }

    // `name` is null for mscorlib, which needs no library record.
    void WriteLibrary(const std::string* name) {
        // A library already written returns before Find, so it takes no number and leaves
        // last_looked_up_ alone. Calling Find first would shift the ids that follow.
        if (!name || library_ids_.contains(*name)) return;
        const LookUp found = Find(library_ids_, *name);
        WriteRecordType(RecordType::BinaryLibrary);
        WriteInt32(found.id);
        WriteLengthPrefixedString(*name);
    }

    static const std::string* LibraryOf(const TypeInfo& type) {
        return type.type == BinaryType::Class ? &type.library : nullptr;
    }

    static const std::string* LibraryOf(const ClassLayout& layout) {
        return layout.library ? &*layout.library : nullptr;
    }

    static const std::string* LibraryOf(const Array& array) { return LibraryOf(array.element); }

    // The library of what a member holds, else of its declared type: .NET names
    // these before the record of the object that holds them.
    static const std::string* LibraryOf(const Member& member, const Value& value) {
        // An instance without a layout is passed over here and refused by WriteObject when its own
        // record is due.
        if (const Class* object = AsClass(value)) return object->layout ? LibraryOf(*object->layout) : nullptr;
        if (const Array* array = AsArray(value)) return LibraryOf(*array);
        if (std::holds_alternative<Null>(value)) return LibraryOf(member.type);
        return nullptr;
    }

    // The enums come from the caller's Document and may hold values outside their named range, so
    // they are checked before being written as bytes.
    bool CheckType(const TypeInfo& type) {
        if (static_cast<std::uint8_t>(type.type) > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail("binary type " + std::to_string(static_cast<int>(type.type)) + " is unknown");
        }
        const bool primitive = type.type == BinaryType::Primitive || type.type == BinaryType::PrimitiveArray;
        if (primitive && !wire::IsRawPrimitive(type.primitive)) {
            return Fail("primitive type " + std::to_string(static_cast<int>(type.primitive)) + " is not a value type");
        }
        return true;
    }

    // Writes what follows the type byte for the types that need more; the four at the end carry
    // nothing.
    void WriteTypeDetails(const TypeInfo& type) {
        switch (type.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: WriteByte(static_cast<std::uint8_t>(type.primitive)); break;
            case BinaryType::SystemClass: WriteLengthPrefixedString(type.class_name); break;
            case BinaryType::Class:
                WriteLengthPrefixedString(type.class_name);
                // at() throws for a library that has no id, so callers must have passed this
                // type's library to WriteLibrary beforehand.
                WriteInt32(library_ids_.at(type.library));
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
        }
    }

    // Finds the id of the object whose record carried this layout. The address map is a shortcut:
    // a layout matched by content is added to it, so the next instance sharing that pointer skips
    // the member-by-member comparison.
    std::optional<std::int32_t> KnownMetadata(const ClassLayout& layout) {
        if (const auto found = metadata_by_address_.find(&layout); found != metadata_by_address_.end()) {
            return found->second;
        }
        const auto found = metadata_by_content_.find(&layout);
        if (found == metadata_by_content_.end()) return std::nullopt;
        metadata_by_address_.emplace(&layout, found->second);
        return found->second;
    }

    // Writes library records first, then the class header, then the values in member order. The id
    // is positive for a queued object and negative for a struct held in place, where depth counts
    // the structs around it.
    bool WriteObject(const Class& object, std::int32_t id, std::size_t depth) {
        if (!object.layout) return Fail("a class object has no layout");
        const ClassLayout& layout = *object.layout;
        // The loops below index both lists with one counter, so the sizes must agree before
        // anything is written.
        if (object.values.size() != layout.members.size()) {
            return Fail("class " + layout.name + " has " + std::to_string(object.values.size()) + " values for " +
                        std::to_string(layout.members.size()) + " members");
        }
        WriteLibrary(LibraryOf(layout));
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            const BinaryType declared = layout.members[i].type.type;
            if (declared != BinaryType::Primitive && declared != BinaryType::String) {
                WriteLibrary(LibraryOf(layout.members[i], object.values[i]));
            }
        }
        // A layout seen before needs just its earlier id, which may be negative if a struct
        // introduced it. Such a layout has passed CheckType already.
        if (const auto metadata = KnownMetadata(layout)) {
            WriteRecordType(RecordType::ClassWithId);
            WriteInt32(id);
            WriteInt32(*metadata);
        } else if (!WriteClassMetadata(layout, id)) {
            return false;
        }
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            const TypeInfo& type = layout.members[i].type;
            // A member declared primitive has no record or type byte of its own, as the class
            // metadata already states its type. Other members are written as records.
            const bool written = type.type == BinaryType::Primitive
                                     ? WriteRawPrimitive(type.primitive, object.values[i])
                                     : WriteValue(object.values[i], depth);
            if (!written) return false;
        }
        return true;
    }

    // All member types are checked before the first byte of the record goes out. The names, type
    // bytes and type details form three separate runs in member order and must not be interleaved.
    bool WriteClassMetadata(const ClassLayout& layout, std::int32_t id) {
        for (const Member& member : layout.members) {
            if (!CheckType(member.type)) return false;
        }
        // The member types name their libraries by id, so each must be written by now.
        for (const Member& member : layout.members) WriteLibrary(LibraryOf(member.type));
        WriteRecordType(layout.library ? RecordType::ClassWithMembersAndTypes
                                       : RecordType::SystemClassWithMembersAndTypes);
        WriteInt32(id);
        WriteLengthPrefixedString(layout.name);
        WriteInt32(static_cast<std::int32_t>(layout.members.size()));
        for (const Member& member : layout.members) WriteLengthPrefixedString(member.name);
        for (const Member& member : layout.members) WriteByte(static_cast<std::uint8_t>(member.type.type));
        for (const Member& member : layout.members) WriteTypeDetails(member.type);
        if (layout.library) WriteInt32(library_ids_.at(*layout.library));
        // Registered before the member values are written, so a struct of the same layout nested
        // among them can already refer to this id.
        metadata_by_content_.emplace(&layout, id);
        metadata_by_address_.emplace(&layout, id);
        return true;
    }

    bool WriteObject(const Array& array, std::int32_t id, std::size_t depth) {
        // CheckArray has to come first: it guarantees at least one length, which the lengths[0]
        // accesses below depend on.
        if (!CheckArray(array)) return false;
        WriteLibrary(LibraryOf(array));
        // The compact records have no room for a shape, bounds or a class name. A zero-based,
        // one-dimensional array of primitives, strings or objects uses them; others take the
        // general BinaryArray record.
        const bool single = array.shape == ArrayShape::Single;
        const BinaryType element = array.element.type;
        if (single && element == BinaryType::Primitive) {
            WriteRecordType(RecordType::ArraySinglePrimitive);
            WriteInt32(id);
            WriteInt32(array.lengths[0]);
            WriteByte(static_cast<std::uint8_t>(array.element.primitive));
        } else if (single && (element == BinaryType::String || element == BinaryType::Object)) {
            WriteRecordType(element == BinaryType::String ? RecordType::ArraySingleString
                                                          : RecordType::ArraySingleObject);
            WriteInt32(id);
            WriteInt32(array.lengths[0]);
        } else {
            WriteRecordType(RecordType::BinaryArray);
            WriteInt32(id);
            WriteByte(static_cast<std::uint8_t>(array.shape));
            WriteInt32(static_cast<std::int32_t>(array.lengths.size()));
            for (const std::int32_t length : array.lengths) WriteInt32(length);
            for (const std::int32_t bound : array.lower_bounds) WriteInt32(bound);
            WriteByte(static_cast<std::uint8_t>(element));
            WriteTypeDetails(array.element);
        }
        if (element == BinaryType::Primitive) {
            // Primitive elements follow one another without type bytes, and none can be null: a
            // Null here fails in WriteRawPrimitive.
            for (const Value& value : array.elements) {
                if (!WriteRawPrimitive(array.element.primitive, value)) return false;
            }
            return true;
        }
        return WriteElements(array.elements, depth);
    }

    bool CheckArray(const Array& array) {
        if (!CheckType(array.element)) return false;
        const std::size_t rank = array.lengths.size();
        if (!wire::IsKnown(array.shape) || !wire::RankFits(array.shape, static_cast<std::int64_t>(rank))) {
            return Fail("an array's rank does not fit its shape");
        }
        // The bounds are written without a count of their own, so there must be one per dimension
        // for the offset shapes and none for the rest.
        if (array.lower_bounds.size() != (wire::HasLowerBounds(array.shape) ? rank : 0)) {
            return Fail("an array's lower bounds do not fit its shape");
        }
        if (std::any_of(array.lengths.begin(), array.lengths.end(), [](std::int32_t length) { return length < 0; })) {
            return Fail("an array has a negative length");
        }
        // A zero length empties the array whatever the other lengths are; without
        // one, the product only grows, so it can stop once it passes the element count.
        const bool empty = std::find(array.lengths.begin(), array.lengths.end(), 0) != array.lengths.end();
        // Lengths {2, 3} with 6 elements go 1, 2, 6 and match. For lengths {0} the count has to
        // start at 0: starting at 1 it would already exceed the 0 elements, stop at once and
        // refuse a valid empty array.
        std::uint64_t count = empty ? 0 : 1;
        for (const std::int32_t length : array.lengths) {
            if (count > array.elements.size()) break;
            count *= static_cast<std::uint64_t>(length);
        }
        if (count != array.elements.size()) {
            return Fail("an array holds " + std::to_string(array.elements.size()) +
                        " elements, not the product of its lengths");
        }
        return true;
    }

    // Array elements held as records; a run of nulls becomes one record, as .NET packs it.
    bool WriteElements(const std::vector<Value>& elements, std::size_t depth) {
        for (std::size_t i = 0; i < elements.size();) {
            if (!std::holds_alternative<Null>(elements[i])) {
                if (!WriteValue(elements[i], depth)) return false;
                ++i;
                continue;
            }
            // For {x, Null, Null, Null, y} the scan starts at index 1 and stops at 4, giving one
            // record with a count of 3, and the loop goes on at y. A run of 255 still fits the
            // one-byte count; 256 takes the four-byte form.
            std::size_t end = i + 1;
            while (end < elements.size() && std::holds_alternative<Null>(elements[end])) ++end;
            const std::size_t run = end - i;
            if (run == 1) {
                WriteRecordType(RecordType::ObjectNull);
            } else if (run <= wire::kMaxShortNullRun) {
                WriteRecordType(RecordType::ObjectNullMultiple256);
                WriteByte(static_cast<std::uint8_t>(run));
            } else {
                WriteRecordType(RecordType::ObjectNullMultiple);
                WriteInt32(static_cast<std::int32_t>(run));
            }
            i = end;
        }
        return true;
    }

    // A member or element that is not declared primitive: a record of its own.
    bool WriteValue(const Value& value, std::size_t depth) {
        // Comes first because the branches below dereference the pointers they find.
        if (PointsAtNothing(value)) return Fail("a value points at no object");
        if (std::holds_alternative<Null>(value)) {
            WriteRecordType(RecordType::ObjectNull);
            return true;
        }
        if (const auto* primitive = std::get_if<Primitive>(&value)) {
            WriteRecordType(RecordType::MemberPrimitiveTyped);
            // Outside a primitive declaration the reader of the stream has no other source for the
            // type, so it goes in front of the value.
            WriteByte(static_cast<std::uint8_t>(TypeOf(*primitive)));
            return WritePrimitive(*primitive);
        }
        if (const auto* string = std::get_if<String*>(&value)) return WriteString(**string);
        if (const auto* array = std::get_if<Array*>(&value)) {
            WriteReference<Array>(*array);
            return true;
        }
        const Class* object = std::get<Class*>(value);
        if (!object->value_type) {
            WriteReference(object);
            return true;
        }
        // Up to 64 levels pass. Structs are written by recursion, so without this bound one that
        // contains itself would never finish.
        if (depth + 1 > kMaxDepth) return Fail("structs nest deeper than " + std::to_string(kMaxDepth));
        // A struct is never looked up: it takes the next number, negated.
        return WriteObject(*object, -(next_id_++), depth + 1);
    }

    // The value goes out without a type byte, so one of another type would be decoded wrongly and
    // could shift all that follows. Even an Int32 in an Int64 member is refused, not widened.
    bool WriteRawPrimitive(PrimitiveType type, const Value& value) {
        const auto* primitive = std::get_if<Primitive>(&value);
        if (!primitive || TypeOf(*primitive) != type) {
            return Fail("a value declared as primitive type " + std::to_string(static_cast<int>(type)) +
                        " holds something else");
        }
        return WritePrimitive(*primitive);
    }

    // Encodes one code unit as UTF-8 in one to three bytes: 0x41 gives 41, 0xE9 gives C3 A9 and
    // 0x20AC gives E2 82 AC. Surrogates have no UTF-8 form by themselves, hence the refusal.
    bool WriteChar(Char value) {
        const std::uint32_t code = value.code;
        if (code >= 0xD800 && code <= 0xDFFF) return Fail("a Char holds a lone surrogate");
        if (code < 0x80) {
            WriteByte(static_cast<std::uint8_t>(code));
        } else if (code < 0x800) {
            WriteByte(static_cast<std::uint8_t>(0xC0 | (code >> 6)));
            WriteByte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        } else {
            WriteByte(static_cast<std::uint8_t>(0xE0 | (code >> 12)));
            WriteByte(static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            WriteByte(static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
        }
        return true;
    }

    // Picks the encoding from the alternative held, without comparing it to a declared type. Char
    // is the one alternative that can fail.
    bool WritePrimitive(const Primitive& value) {
        return std::visit(
            [&](const auto& item) {
                using T = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<T, bool>) {
                    WriteByte(item ? 1 : 0);
                } else if constexpr (std::is_same_v<T, Char>) {
                    return WriteChar(item);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    WriteLengthPrefixedString(item.text);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    WriteLittleEndian(item.ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    WriteLittleEndian(item.raw);
                } else if constexpr (std::is_same_v<T, float>) {
                    // WriteLittleEndian takes integers, so the bit pattern is passed on, not a
                    // converted number: 1.0f is 0x3F800000 and is written as 00 00 80 3F.
                    WriteLittleEndian(std::bit_cast<std::uint32_t>(item));
                } else if constexpr (std::is_same_v<T, double>) {
                    WriteLittleEndian(std::bit_cast<std::uint64_t>(item));
                } else {
                    WriteLittleEndian(item);
                }
                return true;
            },
            value);
    }

    std::vector<std::uint8_t> out_;
    std::optional<Error> error_;
    std::int32_t next_id_ = 1;
    // Address of the map entry found last, compared but never dereferenced; null until the first
    // look-up.
    const void* last_looked_up_ = nullptr;
    std::deque<Pending> queue_;
    std::unordered_map<const void*, std::int32_t> ids_;
    std::unordered_map<std::string_view, std::int32_t> string_ids_;
    std::unordered_map<std::string, std::int32_t> library_ids_;
    std::unordered_map<const ClassLayout*, std::int32_t> metadata_by_address_;
    std::map<const ClassLayout*, std::int32_t, LayoutContentLess> metadata_by_content_;
};

}  // namespace

// Uses a new Writer for each call, so ids start at 1 again and nothing is shared between
// documents. On failure the bytes produced so far are discarded with it.
Result<std::vector<std::uint8_t>> Write(const Document& document) {
    return Writer().Run(document);
}

}  // namespace nrbf
