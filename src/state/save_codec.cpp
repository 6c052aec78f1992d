/*
 * Turns the whole game record into a byte stream of named, typed objects and back. One table per
 * record class pairs stream names with member pointers; both directions walk these tables, and
 * Wire decides per member type how a value is declared, written and read. Encoding fills one
 * document and then serializes it; decoding parses a document first and fills a record from it by
 * name. Each direction remembers the element records it has met, so one held by several arrays
 * stays one. Unusable members and elements are noted and passed over, while an unreadable stream
 * or a wrong root fails the decoding.
 */
#include "state/save_codec.hpp"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"
#include "state/playable_ranges.hpp"

namespace bakehouse {
namespace {

using nrbf::Value;

static_assert(std::is_same_v<int, std::int32_t>, "the record's int members are written as Int32");

// Wire's functions take these two by reference before either class is complete, so the ones that
// use their members are defined further down or are templates.
class Encoder;
class Decoder;

// One member of a record class: its name in the stream and where it lives.
template <typename Record, typename T>
struct Field {
    // The spelling is part of the save format. Changing it makes the member of existing saves
    // unknown, and the record then keeps its initial value for it.
    const char* name;
    T Record::*member;
};
// Deduces the record and the member type from the member pointer, so a table row needs only the
// name and the pointer.
template <typename Record, typename T>
Field(const char*, T Record::*) -> Field<Record, T>;

// How each record class is named, which members it has in which order, and
// what a freshly constructed one holds (the values a missing member keeps).
template <typename Record>
struct RecordClass;

// The order of the rows is the order in the stream: LayoutOf lists the members and Encoder::Object
// appends the values by walking the same tuple, which is what keeps each value under its own name.
// Reading goes by name and does not depend on the order.
template <>
struct RecordClass<ShopElement> {
    static constexpr const char* kName = "ShopElement";
    static ShopElement Initial() { return ShopElement(0, 0, std::nullopt, 0, 0); }
    static constexpr auto kFields = std::make_tuple(
        Field{"Id", &ShopElement::Id}, Field{"SortId", &ShopElement::SortId}, Field{"Name", &ShopElement::Name},
        Field{"Level", &ShopElement::Level}, Field{"StartingPrice", &ShopElement::StartingPrice},
        Field{"Price", &ShopElement::Price}, Field{"StartingProduce", &ShopElement::StartingProduce},
        Field{"Multiplier", &ShopElement::Multiplier});
};

template <>
struct RecordClass<AchievementElement> {
    static constexpr const char* kName = "AchievementElement";
    static AchievementElement Initial() {
        return AchievementElement(0, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt);
    }
    static constexpr auto kFields = std::make_tuple(
        Field{"Id", &AchievementElement::Id}, Field{"TiedStatistic", &AchievementElement::TiedStatistic},
        Field{"AchievementName", &AchievementElement::AchievementName},
        Field{"AchievementDescription", &AchievementElement::AchievementDescription},
        Field{"AchievementTier", &AchievementElement::AchievementTier},
        Field{"AchievementBaseRequirement", &AchievementElement::AchievementBaseRequirement},
        Field{"AchievementReward", &AchievementElement::AchievementReward},
        Field{"AchievementClaimed", &AchievementElement::AchievementClaimed},
        Field{"AchievementProgress", &AchievementElement::AchievementProgress},
        Field{"AchievementProgressText", &AchievementElement::AchievementProgressText},
        Field{"AchievementNotified", &AchievementElement::AchievementNotified});
};

template <>
struct RecordClass<StatisticElement> {
    static constexpr const char* kName = "StatisticElement";
    static StatisticElement Initial() { return StatisticElement(0, std::nullopt, 0); }
    static constexpr auto kFields = std::make_tuple(Field{"Id", &StatisticElement::Id},
                                                    Field{"StatisticName", &StatisticElement::StatisticName},
                                                    Field{"StatisticProgress", &StatisticElement::StatisticProgress});
};

template <>
struct RecordClass<EventElement> {
    static constexpr const char* kName = "EventElement";
    static EventElement Initial() { return EventElement(0, std::nullopt, std::nullopt, 0, false, std::nullopt, 0); }
    static constexpr auto kFields = std::make_tuple(
        Field{"Id", &EventElement::Id}, Field{"EventName", &EventElement::EventName},
        Field{"EventDescription", &EventElement::EventDescription},
        Field{"EventBaseRequirement", &EventElement::EventBaseRequirement},
        Field{"EventReward", &EventElement::EventReward}, Field{"EventClaimed", &EventElement::EventClaimed},
        Field{"EventProgress", &EventElement::EventProgress},
        Field{"EventProgressText", &EventElement::EventProgressText},
        Field{"EventNotified", &EventElement::EventNotified});
};

template <>
struct RecordClass<SaveData> {
    static constexpr const char* kName = "SaveData";
    static SaveData Initial() { return SaveData{}; }
    // A member of SaveData without a row here is neither written nor read, so it comes back from a
    // save with its initial value. The mixed capitals are deliberate parts of the names, as
    // IsField compares them exactly.
    static constexpr auto kFields = std::make_tuple(
        Field{"IsNewUser", &SaveData::IsNewUser}, Field{"CookieCount", &SaveData::CookieCount},
        Field{"CookieDoughCount", &SaveData::CookieDoughCount}, Field{"CookiePerSecond", &SaveData::CookiePerSecond},
        Field{"CookieDoughPerSecond", &SaveData::CookieDoughPerSecond},
        Field{"LastSavedTime", &SaveData::LastSavedTime}, Field{"LastSavedTimeCloud", &SaveData::LastSavedTimeCloud},
        Field{"LastOfflineCookie", &SaveData::LastOfflineCookie},
        Field{"LastOfflineCookieDough", &SaveData::LastOfflineCookieDough}, Field{"Level", &SaveData::Level},
        Field{"LevelExp", &SaveData::LevelExp}, Field{"ShopMultiplier", &SaveData::ShopMultiplier},
        Field{"StockPrice", &SaveData::StockPrice}, Field{"CookieSpent", &SaveData::CookieSpent},
        Field{"CookieSpentInCookieMarket", &SaveData::CookieSpentInCookieMarket},
        Field{"NumberOfShare", &SaveData::NumberOfShare}, Field{"shopElements", &SaveData::shopElements},
        Field{"upgradeElements", &SaveData::upgradeElements}, Field{"managerElements", &SaveData::managerElements},
        Field{"achievementElements", &SaveData::achievementElements},
        Field{"statisticElements", &SaveData::statisticElements},
        Field{"PowerUpActivatedTime", &SaveData::PowerUpActivatedTime}, Field{"PowerUp", &SaveData::PowerUp},
        Field{"DailyTime", &SaveData::DailyTime}, Field{"LoginStreak", &SaveData::LoginStreak},
        Field{"LoginStreakRecorded", &SaveData::LoginStreakRecorded},
        Field{"LoginStreakClaimed", &SaveData::LoginStreakClaimed},
        Field{"LoginStreakReward", &SaveData::LoginStreakReward}, Field{"eventsAssigned", &SaveData::eventsAssigned},
        Field{"eventElements", &SaveData::eventElements}, Field{"volume", &SaveData::volume},
        Field{"playTimeLocal", &SaveData::playTimeLocal}, Field{"playTimeCloud", &SaveData::playTimeCloud},
        Field{"prestigeChips", &SaveData::prestigeChips});
};

// How a member type of the records is declared in the stream, turned into a
// value, and read back. Read leaves `out` untouched and answers false when the
// value is of another type.
template <typename T>
struct Wire;

// Shared by the plain value types. Reading asks for exactly T and converts nothing, so a whole
// number stored where a double is expected is refused, and the member keeps its initial value.
template <typename T, nrbf::PrimitiveType Type>
struct PrimitiveWire {
    static nrbf::TypeInfo Declared() { return nrbf::PrimitiveTypeInfo(Type); }
    static Value Write(const T& value, Encoder&) { return nrbf::Primitive{value}; }
    static bool Read(const Value& value, T& out, Decoder&) {
        const T* primitive = nrbf::AsPrimitive<T>(value);
        if (primitive) out = *primitive;
        return primitive != nullptr;
    }
};

template <>
struct Wire<bool> : PrimitiveWire<bool, nrbf::PrimitiveType::Boolean> {};
template <>
struct Wire<int> : PrimitiveWire<int, nrbf::PrimitiveType::Int32> {};
// This Write hides the one of PrimitiveWire, while Declared and Read are inherited. Callers name
// Wire<double> itself, so arrays of doubles pass through the same replacement, item by item.
template <>
struct Wire<double> : PrimitiveWire<double, nrbf::PrimitiveType::Double> {
    // A save never holds what no play makes: an amount that ran past the largest double
    // is written as it, and not-a-number as nothing.
    static Value Write(double value, Encoder&) { return nrbf::Primitive{std::isnan(value) ? 0.0 : Saturated(value)}; }
};

// An absent text and an empty one stay distinct: absence travels as null, and an empty text as a
// string object of length zero.
template <>
struct Wire<Text> {
    static nrbf::TypeInfo Declared() { return nrbf::TypeInfoOf(nrbf::BinaryType::String); }
    static Value Write(const Text& text, Encoder& encoder);
    static bool Read(const Value& value, Text& out, Decoder&) {
        if (std::holds_alternative<nrbf::Null>(value)) {
            out.reset();
            return true;
        }
        const nrbf::String* string = nrbf::AsString(value);
        if (string) out = string->text;
        return string != nullptr;
    }
};

// A one-dimensional array as the records hold it; null stands for an absent array.
Value WriteArray(Encoder& encoder, nrbf::TypeInfo element, std::vector<Value> elements);
// The pointer leads into the document that holds the value and is usable only while that document
// lives. It is null for anything but a one-dimensional array.
const std::vector<Value>* ArrayElements(const Value& value);

// Arrays of texts and primitives.
template <typename T>
struct Wire<OptionalArray<T>> {
    // An array of strings has a type tag of its own, while other arrays carry the primitive type
    // of their elements. T can therefore only be Text or one of the primitive types here.
    static nrbf::TypeInfo Declared() {
        const nrbf::TypeInfo element = Wire<T>::Declared();
        if (element.type == nrbf::BinaryType::String) return nrbf::TypeInfoOf(nrbf::BinaryType::StringArray);
        return nrbf::PrimitiveArrayTypeInfo(element.primitive);
    }
    static Value Write(const OptionalArray<T>& array, Encoder& encoder) {
        if (!array) return nrbf::Null{};
        std::vector<Value> elements;
        elements.reserve(array->size());
        for (const auto& item : *array) elements.push_back(Wire<T>::Write(item, encoder));
        return WriteArray(encoder, Wire<T>::Declared(), std::move(elements));
    }
    // Items are collected aside and moved into `out` only when every one of them has read. A
    // single element of the wrong type refuses the whole array, and `out` keeps its former
    // content.
    static bool Read(const Value& value, OptionalArray<T>& out, Decoder& decoder) {
        if (std::holds_alternative<nrbf::Null>(value)) {
            out.reset();
            return true;
        }
        const std::vector<Value>* elements = ArrayElements(value);
        if (!elements) return false;
        std::vector<T> items;
        items.reserve(elements->size());
        for (const Value& element : *elements) {
            T item{};
            if (!Wire<T>::Read(element, item, decoder)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
};

std::string ArrayClassName(const char* element) { return std::string(element) + "[]"; }

// Arrays of shared element records.
template <typename Element>
struct Wire<OptionalArray<std::shared_ptr<Element>>> {
    // The member is declared with the array's class name, such as "ShopElement[]", whereas Write
    // labels the array's elements with the bare "ShopElement". The two names must keep this
    // difference.
    static nrbf::TypeInfo Declared() {
        return nrbf::ClassTypeInfo(ArrayClassName(RecordClass<Element>::kName), std::string(kRecordLibrary));
    }
    static Value Write(const OptionalArray<std::shared_ptr<Element>>& array, Encoder& encoder);
    static bool Read(const Value& value, OptionalArray<std::shared_ptr<Element>>& out, Decoder& decoder);
};

template <typename Record, typename T>
nrbf::Member MemberOf(const Field<Record, T>& field) {
    return {field.name, Wire<T>::Declared()};
}

template <typename Record>
std::shared_ptr<const nrbf::ClassLayout> LayoutOf() {
    // Built on first use, once per record class, and then shared, so a thousand elements of one
    // class refer to one layout. The fold over the comma runs from left to right and so keeps the
    // table's order.
    static const std::shared_ptr<const nrbf::ClassLayout> layout = [] {
        auto made = std::make_shared<nrbf::ClassLayout>();
        made->name = RecordClass<Record>::kName;
        made->library = std::string(kRecordLibrary);
        std::apply([&](const auto&... field) { (made->members.push_back(MemberOf(field)), ...); },
                   RecordClass<Record>::kFields);
        return std::shared_ptr<const nrbf::ClassLayout>(std::move(made));
    }();
    return layout;
}

// Builds the document for one record. Object and the Wire writers call each other: an object
// writes its members, an array member comes back through SharedObject for its elements, and these
// are written by Object again. An encoder serves one document, and the records must stay alive and
// in place while it works, because they are remembered by address.
class Encoder {
public:
    template <typename Record>
    nrbf::Class* Object(const Record& record) {
        // `object` is used again after its members have added further nodes to the document, so
        // Add has to return addresses that later additions do not move.
        nrbf::Class* object = document.Add(nrbf::Class{LayoutOf<Record>(), {}, false});
        object->values.reserve(std::tuple_size_v<decltype(RecordClass<Record>::kFields)>);
        std::apply([&](const auto&... field) { (object->values.push_back(WriteMember(record, field)), ...); },
                   RecordClass<Record>::kFields);
        return object;
    }

    // An element record shared by several arrays becomes one object of the stream.
    template <typename Element>
    Value SharedObject(const std::shared_ptr<Element>& element) {
        if (!element) return nrbf::Null{};
        // Identity counts here, not content: two separate elements with equal members become two
        // objects, while one element listed in two arrays is written once and referred to twice.
        const auto found = objects_.find(element.get());
        if (found != objects_.end()) return found->second;
        nrbf::Class* object = Object(*element);
        objects_.emplace(element.get(), object);
        return object;
    }

    // Public because the Wire writers add strings and arrays to it directly, and EncodeSaveData
    // sets its root.
    nrbf::Document document;

private:
    template <typename Record, typename T>
    Value WriteMember(const Record& record, const Field<Record, T>& field) {
        return Wire<T>::Write(record.*field.member, *this);
    }

    // The untyped address as key lets one map serve all the element classes.
    std::map<const void*, nrbf::Class*> objects_;
};

// Fills records from a parsed document and notes what it could not use. It keeps a reference to
// the caller's list and pointers to the document's objects, so both must outlive it.
class Decoder {
public:
    explicit Decoder(std::vector<std::string>& dropped) : dropped_(dropped) {}

    template <typename Record>
    void ReadMembers(const nrbf::Class& object, Record& record) {
        // Two passes: the first takes what the table knows, the second names the members of the
        // stream that have no row. The second changes nothing in the record.
        std::apply([&](const auto&... field) { (ReadMember(object, field, record), ...); }, RecordClass<Record>::kFields);
        for (const nrbf::Member& member : object.layout->members)
            if (!IsField<Record>(member.name))
                Drop("the unknown member \"" + member.name + "\" of " + RecordClass<Record>::kName);
    }

    // The record built from `object`, once per object, so sharing survives; null
    // for anything that is not an object of the element's own class.
    template <typename Element>
    std::shared_ptr<Element> SharedRecord(const Value& value) {
        // A null element is legitimate and leaves no note. An unusable one also becomes null but
        // is noted, so the array keeps its length and the later elements keep their positions: a
        // shop element, a string and a shop element give a record, a null and a record.
        if (std::holds_alternative<nrbf::Null>(value)) return nullptr;
        const nrbf::Class* object = nrbf::AsClass(value);
        if (!object || object->layout->name != RecordClass<Element>::kName) {
            Drop(object ? "an object of the unknown class \"" + object->layout->name + "\" in " + where_
                        : "an element that is no object in " + where_);
            return nullptr;
        }
        auto& records = std::get<std::map<const nrbf::Class*, std::shared_ptr<Element>>>(records_);
        const auto found = records.find(object);
        if (found != records.end()) return found->second;
        auto record = std::make_shared<Element>(RecordClass<Element>::Initial());
        // Entered before its members are read, so that a reference met during that reading finds
        // this record instead of building it a second time.
        records.emplace(object, record);
        ReadMembers(*object, *record);
        return record;
    }

private:
    template <typename Record>
    static bool IsField(const std::string& name) {
        return std::apply([&](const auto&... field) { return ((name == field.name) || ...); },
                          RecordClass<Record>::kFields);
    }

    template <typename Record, typename T>
    void ReadMember(const nrbf::Class& object, const Field<Record, T>& field, Record& record) {
        const Value* value = object.Find(field.name);
        if (!value) return;  // a member an older build never had keeps its initial value
        // Reading an array member leads into the members of its elements, which set `where_`
        // themselves. Restoring it afterwards returns from "ShopElement.Level" to
        // "SaveData.shopElements", so a bad element later in the same array is reported under the
        // right member.
        const std::string outer = std::exchange(where_, std::string(RecordClass<Record>::kName) + "." + field.name);
        if (!Wire<T>::Read(*value, record.*field.member, *this)) Drop("the member " + where_ + ", of another type");
        where_ = outer;
    }

    void Drop(std::string what) {
        // A damaged table can repeat one fault thousands of times; a few tell the story.
        constexpr std::size_t kNamedFaults = 20;
        // The list ends at 21 entries: twenty named faults and one closing remark. From then on
        // its size matches neither condition, and further faults add nothing.
        if (dropped_.size() < kNamedFaults) dropped_.push_back(std::move(what));
        else if (dropped_.size() == kNamedFaults) dropped_.push_back("more of the same");
    }

    std::vector<std::string>& dropped_;
    std::string where_;
    // The map is chosen by its type, so each element class may appear only once in this tuple, and
    // a new element class needs a map of its own here.
    std::tuple<std::map<const nrbf::Class*, std::shared_ptr<ShopElement>>,
               std::map<const nrbf::Class*, std::shared_ptr<AchievementElement>>,
               std::map<const nrbf::Class*, std::shared_ptr<StatisticElement>>,
               std::map<const nrbf::Class*, std::shared_ptr<EventElement>>>
        records_;
};

// The text with every byte that is not part of a well-formed UTF-8 sequence (a stray
// continuation, a truncated or overlong sequence, a surrogate, beyond U+10FFFF) replaced
// by U+FFFD, so that any reader of the save takes it.
std::string ValidUtf8(const std::string& text) {
    std::string valid;
    valid.reserve(text.size());
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = byte(at);
        // Zero marks a byte that cannot start a sequence: 80 to C1, and F5 upwards. C0 and C1 are
        // among them because they could only begin an overlong form of a one-byte character.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead < 0x80) length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The first continuation byte has a narrower range after four of the leads. After E0,
            // anything below A0 would be overlong; after ED, anything above 9F would be a
            // surrogate, as ED A0 80 would be U+D800. F0 and F4 likewise cut off overlong forms
            // and values beyond U+10FFFF.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        // The length is compared with the end of the text before a continuation byte is fetched,
        // so a sequence cut short is never read past the end.
        bool wellFormed = length > 0 && at + length <= text.size();
        for (std::size_t next = 1; wellFormed && next < length; ++next) {
            const unsigned char continuation = byte(at + next);
            wellFormed = next == 1 ? continuation >= low && continuation <= high
                                   : continuation >= 0x80 && continuation <= 0xBF;
        }
        if (wellFormed) {
            valid.append(text, at, length);
            at += length;
        } else {
            valid += "\xEF\xBF\xBD";
            // Only the lead is given up, and the next byte is judged afresh. C3 41 becomes U+FFFD
            // followed by "A", so a good character after a broken lead survives; E2 82 at the end
            // of the text becomes two replacement characters. As each bad byte turns into three,
            // the result can be longer than the text.
            ++at;
        }
    }
    return valid;
}

// Each text gets a string object of its own, even when an equal one is already in the document;
// only element records are shared.
Value Wire<Text>::Write(const Text& text, Encoder& encoder) {
    if (!text) return nrbf::Null{};
    return encoder.document.Add(nrbf::String{ValidUtf8(*text)});
}

Value WriteArray(Encoder& encoder, nrbf::TypeInfo element, std::vector<Value> elements) {
    // Taken before `elements` is moved away. The stream's length field is a signed 32-bit number,
    // so the count has to fit into one.
    const auto length = static_cast<std::int32_t>(elements.size());
    return encoder.document.Add(nrbf::Array{nrbf::ArrayShape::Single, std::move(element), {length}, {}, std::move(elements)});
}

const std::vector<Value>* ArrayElements(const Value& value) {
    const nrbf::Array* array = nrbf::AsArray(value);
    if (!array || array->shape != nrbf::ArrayShape::Single) return nullptr;
    return &array->elements;
}

template <typename Element>
Value Wire<OptionalArray<std::shared_ptr<Element>>>::Write(const OptionalArray<std::shared_ptr<Element>>& array,
                                                           Encoder& encoder) {
    if (!array) return nrbf::Null{};
    std::vector<Value> elements;
    elements.reserve(array->size());
    for (const auto& element : *array) elements.push_back(encoder.SharedObject(element));
    return WriteArray(encoder, nrbf::ClassTypeInfo(RecordClass<Element>::kName, std::string(kRecordLibrary)),
                      std::move(elements));
}

template <typename Element>
bool Wire<OptionalArray<std::shared_ptr<Element>>>::Read(const Value& value,
                                                          OptionalArray<std::shared_ptr<Element>>& out,
                                                          Decoder& decoder) {
    if (std::holds_alternative<nrbf::Null>(value)) {
        out.reset();
        return true;
    }
    const std::vector<Value>* elements = ArrayElements(value);
    if (!elements) return false;
    std::vector<std::shared_ptr<Element>> records;
    records.reserve(elements->size());
    // Unlike an array of primitives, this one survives a bad element: SharedRecord answers null
    // for it, and the others are still read.
    for (const Value& element : *elements) records.push_back(decoder.SharedRecord<Element>(element));
    out = std::move(records);
    return true;
}

}  // namespace

// Empty lists are left out, headings included. Two dropped items and one clamped give "dropped a,
// b; clamped c", and no repairs at all give an empty text. DecodeSaveData itself fills only
// `dropped`.
std::string SaveRepairs::Describe() const {
    std::string text;
    const auto list = [&text](const char* heading, const std::vector<std::string>& items) {
        if (items.empty()) return;
        if (!text.empty()) text += "; ";
        text += heading;
        for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? " " : ", ") + items[i];
    };
    list("dropped", dropped);
    list("clamped", clamped);
    list("corrected", corrected);
    return text;
}

std::vector<std::uint8_t> EncodeSaveData(const SaveData& record) {
    Encoder encoder;
    // Object adds the root and everything reachable from it to the document, so this one call
    // completes the content before it is serialized.
    encoder.document.root = encoder.Object(record);
    auto bytes = nrbf::Write(encoder.document);
    // Every member maps to a type the writer takes, so this only fails on a broken mapping.
    if (!bytes) throw std::logic_error("the save record does not write: " + bytes.error().Describe());
    return std::move(bytes.value());
}

// On failure the result is null, `error` holds the reason and `repairs` is left alone; on success
// `error` is left alone. Either pointer may be null. A success can still have lost members, which
// only `repairs` tells.
std::shared_ptr<SaveData> DecodeSaveData(std::span<const std::uint8_t> bytes, std::string* error,
                                         SaveRepairs* repairs) {
    const auto document = nrbf::Read(bytes);
    if (!document) {
        if (error) *error = document.error().Describe();
        return nullptr;
    }
    const nrbf::Class* root = nrbf::AsClass(document.value().root);
    // Only the class name is compared, not the library recorded beside it.
    if (!root || root->layout->name != RecordClass<SaveData>::kName) {
        if (error) *error = "the stream's root is not a SaveData record";
        return nullptr;
    }
    auto record = std::make_shared<SaveData>(RecordClass<SaveData>::Initial());
    SaveRepairs found;
    // The decoder is a temporary that writes straight into `found.dropped`, so it is finished and
    // gone before `found` is moved to the caller.
    Decoder(found.dropped).ReadMembers(*root, *record);
    if (repairs) *repairs = std::move(found);
    return record;
}

}  // namespace bakehouse
