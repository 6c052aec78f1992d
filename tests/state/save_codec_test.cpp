/*
 * Tests the save codec from both ends: stored streams are decoded and compared with JSON listings
 * of the same values, and records or documents built in memory are written and read again. For a
 * stored stream, a small parser turns the listing into a Json tree, and a family of Expect
 * overloads walks that tree and the decoded record side by side, carrying the path of the member
 * to name it in a failure. The later tests need no listing: they change a SaveData or assemble an
 * nrbf document by hand, then look at what decoding keeps, replaces, drops or refuses.
 */
#include "state/save_codec.hpp"

#include <bit>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <variant>

#include <gtest/gtest.h>

#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"

namespace bakehouse {
namespace {

// BAKEHOUSE_TEST_DATA_DIR has to be defined by the build as a path; the vectors are looked up in
// its nrbf-vectors folder, so the tests do not depend on the working directory.
std::filesystem::path VectorPath(const char* name) {
    return std::filesystem::path(BAKEHOUSE_TEST_DATA_DIR) / "nrbf-vectors" / name;
}

// A file that cannot be opened is recorded as a failure and read as empty text. It is an EXPECT
// because gtest's ASSERT macros return without a value and so cannot stand in a function that
// returns one.
std::string ReadText(const std::filesystem::path& path) {
    // Binary mode matters because ReadBytes gets the streams through here too: a newline
    // conversion would change their bytes.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Converting char to uint8_t wraps modulo 256, so a byte 0xFF comes out as 255 even where char is
// signed and held it as -1.
std::vector<std::uint8_t> ReadBytes(const char* name) {
    const std::string text = ReadText(VectorPath(name));
    return {text.begin(), text.end()};
}

// Just enough JSON for the values listed beside the vectors: no escapes occur there.
struct Json {
    // Whole numbers and fractions both become double, which is exact for a 32-bit int. The
    // alternative held is the JSON type itself, so the Expect overloads can tell a number from a
    // text or a null.
    std::variant<std::nullptr_t, bool, double, std::string, std::vector<Json>, std::map<std::string, Json>> value;

    // A missing key, or a lookup in something that is not an object, records a failure and yields
    // a shared null, so the caller still has a valid reference and can go on to the next member.
    // That null may then match an absent member, but the test has already failed.
    const Json& operator[](const std::string& key) const {
        static const Json missing{nullptr};
        const auto* object = std::get_if<std::map<std::string, Json>>(&value);
        if (!object || !object->contains(key)) {
            ADD_FAILURE() << "the JSON has no member " << key;
            return missing;
        }
        return object->at(key);
    }
};

// Recursive descent over one cursor, position_. Each Parse function starts with the cursor on the
// first character of its value and leaves it just past the last one; the callers rely on this to
// find the comma or closing bracket. The text is expected to be well formed.
class JsonParser {
public:
    explicit JsonParser(std::string text) : text_(std::move(text)) {}

    // The first character after the white space decides the kind of value; what is none of the
    // other kinds is read as a number. Space after the value is left to the caller.
    Json Parse() {
        SkipSpace();
        const char next = text_[position_];
        if (next == '{') return ParseObject();
        if (next == '[') return ParseArray();
        if (next == '"') return Json{ParseString()};
        if (text_.compare(position_, 4, "true") == 0) return Skip(4, Json{true});
        if (text_.compare(position_, 5, "false") == 0) return Skip(5, Json{false});
        if (text_.compare(position_, 4, "null") == 0) return Skip(4, Json{nullptr});
        // strtod stops at the first character that is not part of the number, and its end pointer
        // becomes the new cursor. In "[12,5]" with the cursor at 1, it stops at the comma, so
        // position_ becomes 3.
        char* end = nullptr;
        const double number = std::strtod(text_.c_str() + position_, &end);
        position_ = static_cast<std::size_t>(end - text_.c_str());
        return Json{number};
    }

private:
    // Steps over a literal whose length the caller has already matched, and hands back the value
    // it stands for.
    Json Skip(std::size_t count, Json value) {
        position_ += count;
        return value;
    }

    void SkipSpace() {
        while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) ++position_;
    }

    // Expects the cursor on the opening quote and takes the text up to the next quote. For "Id"
    // with its opening quote at 0, the closing one is found at 3, substr takes 2 characters from
    // 1, and the cursor moves to 4.
    std::string ParseString() {
        const std::size_t end = text_.find('"', position_ + 1);
        std::string text = text_.substr(position_ + 1, end - position_ - 1);
        position_ = end + 1;
        return text;
    }

    Json ParseArray() {
        std::vector<Json> items;
        ++position_;
        // The space is skipped before each test of the bracket, so that "[ ]" gives an empty array
        // and "[1, 2 ]" ends after its second item.
        for (SkipSpace(); text_[position_] != ']'; SkipSpace()) {
            items.push_back(Parse());
            SkipSpace();
            if (text_[position_] == ',') ++position_;
        }
        ++position_;
        return Json{std::move(items)};
    }

    // Runs like ParseArray, with a key and a colon before each value. If a key occurs twice,
    // emplace keeps the first value and drops the later one.
    Json ParseObject() {
        std::map<std::string, Json> members;
        ++position_;
        for (SkipSpace(); text_[position_] != '}'; SkipSpace()) {
            std::string key = ParseString();
            SkipSpace();
            ++position_;  // the colon
            // Parse skips the space after the colon itself.
            members.emplace(std::move(key), Parse());
            SkipSpace();
            if (text_[position_] == ',') ++position_;
        }
        ++position_;
        return Json{std::move(members)};
    }

    std::string text_;
    std::size_t position_ = 0;
};

// The parser is a temporary, but the Json returned owns its strings and containers, so nothing in
// it refers to the parser's text.
Json ReadJson(const char* name) { return JsonParser(ReadText(VectorPath(name))).Parse(); }

// Each Expect compares one member of ours with the JSON value that the real
// BinaryFormatter read back; `what` names the member in a failure.
void Expect(bool actual, const Json& json, const std::string& what) {
    // get_if gives null when the JSON holds another type, so a number is not accepted for a bool.
    // The ASSERT leaves only this overload, and the caller goes on comparing the remaining
    // members.
    const bool* expected = std::get_if<bool>(&json.value);
    ASSERT_NE(expected, nullptr) << what;
    EXPECT_EQ(actual, *expected) << what;
}

void Expect(double actual, const Json& json, const std::string& what) {
    const double* expected = std::get_if<double>(&json.value);
    ASSERT_NE(expected, nullptr) << what;
    // Compared exactly, with no tolerance: the decimal in the listing has to read back as the very
    // same double.
    EXPECT_EQ(actual, *expected) << what;
}

// Needed for overload resolution as well: an int converts equally well to bool and to double, so
// without this overload the call would be ambiguous.
void Expect(int actual, const Json& json, const std::string& what) { Expect(static_cast<double>(actual), json, what); }

// An absent text and an empty one are different values: null in the JSON matches only the absent
// one, and "" only a text that is present and empty.
void Expect(const Text& actual, const Json& json, const std::string& what) {
    if (std::holds_alternative<std::nullptr_t>(json.value)) {
        EXPECT_FALSE(actual.has_value()) << what;
        return;
    }
    const std::string* expected = std::get_if<std::string>(&json.value);
    ASSERT_NE(expected, nullptr) << what;
    EXPECT_EQ(actual, *expected) << what;
}

// Declared ahead of the template below, which calls them on the pointed-to element.
// Argument-dependent lookup does not reach into an unnamed namespace, so the template finds only
// the overloads declared before it.
void Expect(const ShopElement& actual, const Json& json, const std::string& what);
void Expect(const AchievementElement& actual, const Json& json, const std::string& what);
void Expect(const StatisticElement& actual, const Json& json, const std::string& what);
void Expect(const EventElement& actual, const Json& json, const std::string& what);

// A null in the JSON has to meet a null pointer, and the other way round; the ASSERT stops before
// a null pointer would be dereferenced.
template <typename Element>
void Expect(const std::shared_ptr<Element>& actual, const Json& json, const std::string& what) {
    if (std::holds_alternative<std::nullptr_t>(json.value)) {
        EXPECT_EQ(actual, nullptr) << what;
        return;
    }
    ASSERT_NE(actual, nullptr) << what;
    Expect(*actual, json, what);
}

// Tells three states apart: absent (JSON null), present but empty, and filled. It stands after the
// overloads for single values and shared pointers, because its loop has to find them.
template <typename T>
void Expect(const OptionalArray<T>& actual, const Json& json, const std::string& what) {
    if (std::holds_alternative<std::nullptr_t>(json.value)) {
        EXPECT_FALSE(actual.has_value()) << what;
        return;
    }
    const auto* expected = std::get_if<std::vector<Json>>(&json.value);
    ASSERT_NE(expected, nullptr) << what;
    ASSERT_TRUE(actual.has_value()) << what;
    // An ASSERT, as the loop indexes both arrays by the length of the expected one.
    ASSERT_EQ(actual->size(), expected->size()) << what;
    for (std::size_t i = 0; i < expected->size(); ++i) {
        // The cast makes T choose the overload, whatever type the vector's operator[] returns. The
        // index joins the path, as in "mono-savedata-fresh.shopElements[0]".
        Expect(static_cast<T>((*actual)[i]), (*expected)[i], what + "[" + std::to_string(i) + "]");
    }
}

// Writes a member's name once and uses it three ways: to read the field, as the JSON key and in
// the path. JSON keys must therefore be spelled exactly like the C++ members, and the calling
// function must have its path in a variable called `what`.
#define EXPECT_MEMBER(record, json, member) Expect((record).member, (json)[#member], what + "." #member)

// Guards against comparing a record with the listing of another class. std::get throws if
// "__class__" is not a string, which ends the comparison there.
void ExpectClass(const Json& json, const char* name, const std::string& what) {
    const Json& class_name = json["__class__"];
    EXPECT_EQ(std::get<std::string>(class_name.value), name) << what;
}

// The members are listed by hand, here and in the overloads below: a field added to the struct is
// compared only once it has a line here, and a JSON member without a line goes unnoticed.
void Expect(const ShopElement& actual, const Json& json, const std::string& what) {
    ExpectClass(json, "ShopElement", what);
    EXPECT_MEMBER(actual, json, Id);
    EXPECT_MEMBER(actual, json, SortId);
    EXPECT_MEMBER(actual, json, Name);
    EXPECT_MEMBER(actual, json, Level);
    EXPECT_MEMBER(actual, json, StartingPrice);
    EXPECT_MEMBER(actual, json, Price);
    EXPECT_MEMBER(actual, json, StartingProduce);
    EXPECT_MEMBER(actual, json, Multiplier);
}

void Expect(const AchievementElement& actual, const Json& json, const std::string& what) {
    ExpectClass(json, "AchievementElement", what);
    EXPECT_MEMBER(actual, json, Id);
    EXPECT_MEMBER(actual, json, TiedStatistic);
    EXPECT_MEMBER(actual, json, AchievementName);
    EXPECT_MEMBER(actual, json, AchievementDescription);
    EXPECT_MEMBER(actual, json, AchievementTier);
    EXPECT_MEMBER(actual, json, AchievementBaseRequirement);
    EXPECT_MEMBER(actual, json, AchievementReward);
    EXPECT_MEMBER(actual, json, AchievementClaimed);
    EXPECT_MEMBER(actual, json, AchievementProgress);
    EXPECT_MEMBER(actual, json, AchievementProgressText);
    EXPECT_MEMBER(actual, json, AchievementNotified);
}

void Expect(const StatisticElement& actual, const Json& json, const std::string& what) {
    ExpectClass(json, "StatisticElement", what);
    EXPECT_MEMBER(actual, json, Id);
    EXPECT_MEMBER(actual, json, StatisticName);
    EXPECT_MEMBER(actual, json, StatisticProgress);
}

void Expect(const EventElement& actual, const Json& json, const std::string& what) {
    ExpectClass(json, "EventElement", what);
    EXPECT_MEMBER(actual, json, Id);
    EXPECT_MEMBER(actual, json, EventName);
    EXPECT_MEMBER(actual, json, EventDescription);
    EXPECT_MEMBER(actual, json, EventBaseRequirement);
    EXPECT_MEMBER(actual, json, EventReward);
    EXPECT_MEMBER(actual, json, EventClaimed);
    EXPECT_MEMBER(actual, json, EventProgress);
    EXPECT_MEMBER(actual, json, EventProgressText);
    EXPECT_MEMBER(actual, json, EventNotified);
}

// The root of the comparison. The table members go through the array and shared pointer overloads
// to the element overloads above, so one call covers the whole tree.
void Expect(const SaveData& actual, const Json& json, const std::string& what) {
    ExpectClass(json, "SaveData", what);
    EXPECT_MEMBER(actual, json, IsNewUser);
    EXPECT_MEMBER(actual, json, CookieCount);
    EXPECT_MEMBER(actual, json, CookieDoughCount);
    EXPECT_MEMBER(actual, json, CookiePerSecond);
    EXPECT_MEMBER(actual, json, CookieDoughPerSecond);
    EXPECT_MEMBER(actual, json, LastSavedTime);
    EXPECT_MEMBER(actual, json, LastSavedTimeCloud);
    EXPECT_MEMBER(actual, json, LastOfflineCookie);
    EXPECT_MEMBER(actual, json, LastOfflineCookieDough);
    EXPECT_MEMBER(actual, json, Level);
    EXPECT_MEMBER(actual, json, LevelExp);
    EXPECT_MEMBER(actual, json, ShopMultiplier);
    EXPECT_MEMBER(actual, json, StockPrice);
    EXPECT_MEMBER(actual, json, CookieSpent);
    EXPECT_MEMBER(actual, json, CookieSpentInCookieMarket);
    EXPECT_MEMBER(actual, json, NumberOfShare);
    EXPECT_MEMBER(actual, json, shopElements);
    EXPECT_MEMBER(actual, json, upgradeElements);
    EXPECT_MEMBER(actual, json, managerElements);
    EXPECT_MEMBER(actual, json, achievementElements);
    EXPECT_MEMBER(actual, json, statisticElements);
    EXPECT_MEMBER(actual, json, PowerUpActivatedTime);
    EXPECT_MEMBER(actual, json, PowerUp);
    EXPECT_MEMBER(actual, json, DailyTime);
    EXPECT_MEMBER(actual, json, LoginStreak);
    EXPECT_MEMBER(actual, json, LoginStreakRecorded);
    EXPECT_MEMBER(actual, json, LoginStreakClaimed);
    EXPECT_MEMBER(actual, json, LoginStreakReward);
    EXPECT_MEMBER(actual, json, eventsAssigned);
    EXPECT_MEMBER(actual, json, eventElements);
    EXPECT_MEMBER(actual, json, volume);
    EXPECT_MEMBER(actual, json, playTimeLocal);
    EXPECT_MEMBER(actual, json, playTimeCloud);
    EXPECT_MEMBER(actual, json, prestigeChips);
}

// The parameter is a file name without its extension: the stream is read from name.nrbf and the
// expected values from name.json.
class SaveVector : public ::testing::TestWithParam<const char*> {};

TEST_P(SaveVector, ReadsEveryValueDotNetReadBack) {
    const std::string name = GetParam();
    std::string error;
    const auto record = DecodeSaveData(ReadBytes((name + ".nrbf").c_str()), &error);
    ASSERT_NE(record, nullptr) << error;
    Expect(*record, ReadJson((name + ".json").c_str()), name);
}

// Decoding can succeed although members were dropped, so a non-null record does not prove a clean
// read; the list of repairs has to be empty too.
TEST_P(SaveVector, NeedsNoRepair) {
    SaveRepairs repairs;
    ASSERT_NE(DecodeSaveData(ReadBytes((std::string(GetParam()) + ".nrbf").c_str()), nullptr, &repairs), nullptr);
    EXPECT_TRUE(repairs.empty()) << repairs.Describe();
}

// Stricter than comparing values, since the order and layout of the stream have to match as well.
// A failure says only that the bytes differ, not where.
TEST_P(SaveVector, WritesTheDecodedRecordByteForByte) {
    const std::string name = GetParam();
    const std::vector<std::uint8_t> original = ReadBytes((name + ".nrbf").c_str());
    const auto record = DecodeSaveData(original);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(EncodeSaveData(*record) == original);
}

INSTANTIATE_TEST_SUITE_P(SaveCodec, SaveVector, ::testing::Values("mono-savedata-fresh", "mono-savedata-sample"),
                         [](const ::testing::TestParamInfo<const char*>& vector) {
                             // gtest allows only letters, digits and underscores in test names, so
                             // the 14 characters of "mono-savedata-" are cut off and
                             // "mono-savedata-fresh" becomes "fresh". A vector added to the list
                             // needs the same prefix, as substr throws on a name shorter than
                             // that.
                             return std::string(vector.param).substr(std::string("mono-savedata-").size());
                         });

// Puts the cases that are easily confused into one record: absent, empty and null values, and one
// element reached by two references.
TEST(SaveCodec, RoundTripKeepsEveryMemberAbsencesAndSharing) {
    SaveData record;
    record.IsNewUser = false;
    record.CookieCount = 1.5e300;
    record.LastSavedTime = -123;
    record.ShopMultiplier = std::nullopt;
    // Present but empty, unlike ShopMultiplier above, which is absent; both are checked separately
    // after the round trip.
    record.DailyTime = "";
    record.LoginStreakRecorded = "12/24/2026";
    record.eventsAssigned = std::vector<int>{6, 0, 3};
    auto baker = std::make_shared<ShopElement>(0, 0, "Baker", 10, 1);
    baker->Level = 300;
    record.shopElements = std::vector<ShopElementPtr>{baker, nullptr, std::make_shared<ShopElement>(2, 2, std::nullopt, 5, 5)};
    record.upgradeElements = std::vector<ShopElementPtr>{};
    record.managerElements = std::vector<ShopElementPtr>{baker};  // the same element in two tables
    auto achievement = std::make_shared<AchievementElement>(
        1, 4, "Name", std::nullopt, std::vector<Text>{"I", std::nullopt, "III", "IV", "V"},
        std::vector<double>{1, 2, 3, 4, 5}, std::vector<bool>{true, false, true, false, false}, "0%", std::nullopt);
    achievement->AchievementNotified = std::nullopt;
    // Here the same element stands twice in one table, while baker above is shared across two
    // tables.
    record.achievementElements = std::vector<AchievementElementPtr>{achievement, achievement};
    record.statisticElements = std::vector<StatisticElementPtr>{std::make_shared<StatisticElement>(0, "x", 2)};
    record.eventElements = std::vector<EventElementPtr>{std::make_shared<EventElement>(0, "e", "d", 1, true, "p", 2)};

    std::string error;
    const auto read = DecodeSaveData(EncodeSaveData(record), &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_TRUE(SameContent(record, *read));
    EXPECT_FALSE(read->ShopMultiplier.has_value());
    EXPECT_EQ(read->DailyTime, "");
    EXPECT_EQ((*read->upgradeElements).size(), 0u);
    EXPECT_EQ((*read->shopElements)[1], nullptr);
    // Comparing shared pointers compares addresses, so two equal copies would fail here: after
    // reading, both tables must refer to one object.
    EXPECT_EQ((*read->shopElements)[0], (*read->managerElements)[0]);
    EXPECT_EQ((*read->achievementElements)[0], (*read->achievementElements)[1]);
    EXPECT_FALSE((*read->achievementElements)[0]->AchievementReward.has_value());
    EXPECT_FALSE((*read->achievementElements)[0]->AchievementNotified.has_value());
}

TEST(SaveCodec, OddFiniteAmountsSurviveBitForBit) {
    SaveData record;
    record.CookieCount = std::numeric_limits<double>::max();
    record.CookieDoughCount = -std::numeric_limits<double>::max();
    record.LevelExp = -0.0;
    record.StockPrice = std::numeric_limits<double>::denorm_min();
    const auto read = DecodeSaveData(EncodeSaveData(record));
    ASSERT_NE(read, nullptr);
    for (const auto member : {&SaveData::CookieCount, &SaveData::CookieDoughCount, &SaveData::LevelExp,
                              &SaveData::StockPrice}) {
        // The bits are compared because == would let a lost sign pass: -0.0 equals 0.0, though
        // their bit patterns differ in the top bit.
        EXPECT_EQ(std::bit_cast<std::uint64_t>((*read).*member), std::bit_cast<std::uint64_t>(record.*member));
    }
}

// An amount that ran past the largest double is written as it, so that no later start
// takes the save for damaged; not-a-number, which no sum of saturated amounts makes, as 0.
TEST(SaveCodec, NoNonFiniteAmountIsEverWritten) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    SaveData record;
    record.CookieCount = std::numeric_limits<double>::infinity();
    record.CookieDoughCount = -std::numeric_limits<double>::infinity();
    record.CookiePerSecond = std::numeric_limits<double>::quiet_NaN();
    // Puts an infinity inside a table element as well, so the rule is checked beyond the members
    // of SaveData itself.
    record.statisticElements = std::vector<StatisticElementPtr>{
        std::make_shared<StatisticElement>(8, "Profit made in market", -std::numeric_limits<double>::infinity())};
    const auto read = DecodeSaveData(EncodeSaveData(record));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->CookieCount, kLargest);
    EXPECT_EQ(read->CookieDoughCount, -kLargest);
    EXPECT_EQ(read->CookiePerSecond, 0);
    EXPECT_EQ((*read->statisticElements)[0]->StatisticProgress, -kLargest);
}

// A stream holding a SaveData built by hand, to say what a foreign or damaged file holds.
struct ForeignFile {
    nrbf::Document document;
    // Points at the object that document.AddClass returned, so it is to be used only while the
    // document lives.
    nrbf::Class* root = nullptr;

    // Sets only the layout of the root. A test then fills root->values, one value for each member
    // and in the same order.
    explicit ForeignFile(std::vector<nrbf::Member> members, std::string class_name = "SaveData") {
        auto layout = std::make_shared<nrbf::ClassLayout>(
            nrbf::ClassLayout{std::move(class_name), "Assembly-CSharp, Version=0.0.0.0", std::move(members)});
        root = document.AddClass(std::move(layout));
        document.root = root;
    }

    // A document that cannot be written records a failure and gives no bytes, so value() is not
    // called on a failed result.
    std::vector<std::uint8_t> Bytes() const {
        auto bytes = nrbf::Write(document);
        EXPECT_TRUE(bytes.ok());
        return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
    }
};

TEST(SaveCodec, MembersOfAnotherTypeOrUnknownNamesAreIgnored) {
    using nrbf::BinaryType;
    using nrbf::PrimitiveType;
    ForeignFile file({{"CookieCount", nrbf::PrimitiveTypeInfo(PrimitiveType::Int32)},
                      {"Level", nrbf::TypeInfoOf(BinaryType::String)},
                      {"DailyTime", nrbf::TypeInfoOf(BinaryType::Object)},
                      {"eventsAssigned", nrbf::PrimitiveArrayTypeInfo(PrimitiveType::Double)},
                      {"CheatMode", nrbf::PrimitiveTypeInfo(PrimitiveType::Boolean)},
                      {"prestigeChips", nrbf::PrimitiveTypeInfo(PrimitiveType::Double)}});
    // One value for each member above, in order. Only the last has both a known name and the
    // expected type; coming last, it also shows that reading goes on past the misfits.
    file.root->values = {nrbf::Primitive{1000}, file.document.Add(nrbf::String{"99"}), nrbf::Primitive{3.0},
                         file.document.Add(nrbf::Array{nrbf::ArrayShape::Single, nrbf::PrimitiveTypeInfo(PrimitiveType::Double),
                                                       {1}, {}, {nrbf::Primitive{1.0}}}),
                         nrbf::Primitive{true}, nrbf::Primitive{7.5}};
    std::string error;
    const auto record = DecodeSaveData(file.Bytes(), &error);
    ASSERT_NE(record, nullptr) << error;
    EXPECT_EQ(record->prestigeChips, 7.5);
    // Starting from a default record and setting one member means that a misfit taken over after
    // all, such as 1000 for CookieCount, would show as a difference.
    SaveData expected;
    expected.prestigeChips = 7.5;
    EXPECT_TRUE(SameContent(*record, expected));  // everything else as a new game has it
}

TEST(SaveCodec, ObjectsOfForeignClassesAreNeverBuilt) {
    ForeignFile file({{"shopElements", nrbf::ClassTypeInfo("ShopElement[]", "Assembly-CSharp")}});
    const auto shop_layout = std::make_shared<nrbf::ClassLayout>(nrbf::ClassLayout{
        "ShopElement", "Assembly-CSharp", {{"Name", nrbf::TypeInfoOf(nrbf::BinaryType::String)},
                                           {"Level", nrbf::TypeInfoOf(nrbf::BinaryType::String)}}});
    // Shares the members of the ShopElement layout, so the class name, not the shape of the
    // object, has to be what rules it out.
    const auto gadget_layout = std::make_shared<nrbf::ClassLayout>(
        nrbf::ClassLayout{"System.Diagnostics.Process", std::nullopt, shop_layout->members});
    nrbf::Class* shop = file.document.AddClass(shop_layout);
    shop->values = {file.document.Add(nrbf::String{"Baker"}), file.document.Add(nrbf::String{"lots"})};
    nrbf::Class* gadget = file.document.AddClass(gadget_layout);
    gadget->values = {file.document.Add(nrbf::String{"cmd"}), nrbf::Null{}};
    // The member is declared as ShopElement[], but the array put there holds plain objects: one of
    // a foreign class, one real element and a number. The misfits become null and the length stays
    // 3, so the real element keeps its index 1.
    file.root->values[0] = file.document.Add(nrbf::Array{nrbf::ArrayShape::Single,
                                                         nrbf::TypeInfoOf(nrbf::BinaryType::Object), {3}, {},
                                                         {gadget, shop, nrbf::Primitive{1}}});
    const auto record = DecodeSaveData(file.Bytes());
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->shopElements.has_value());
    ASSERT_EQ(record->shopElements->size(), 3u);
    EXPECT_EQ((*record->shopElements)[0], nullptr);
    EXPECT_EQ((*record->shopElements)[2], nullptr);
    const ShopElementPtr& baker = (*record->shopElements)[1];
    ASSERT_NE(baker, nullptr);
    EXPECT_EQ(baker->Name, "Baker");
    EXPECT_EQ(baker->Level, 0);       // a text where a number belongs is ignored
    EXPECT_EQ(baker->Multiplier, 2);  // missing members keep what construction gives
}

TEST(SaveCodec, SaysWhatItHadToDrop) {
    using nrbf::PrimitiveType;
    ForeignFile file({{"CookieCount", nrbf::PrimitiveTypeInfo(PrimitiveType::Int32)},
                      {"CheatMode", nrbf::PrimitiveTypeInfo(PrimitiveType::Boolean)},
                      {"prestigeChips", nrbf::PrimitiveTypeInfo(PrimitiveType::Double)}});
    file.root->values = {nrbf::Primitive{1000}, nrbf::Primitive{true}, nrbf::Primitive{7.5}};
    SaveRepairs repairs;
    ASSERT_NE(DecodeSaveData(file.Bytes(), nullptr, &repairs), nullptr);
    // The entries follow the order of the members in the stream, and prestigeChips, which was
    // read, has none. Describe puts "dropped" in front once and joins the entries with commas.
    EXPECT_EQ(repairs.dropped, (std::vector<std::string>{"the member SaveData.CookieCount, of another type",
                                                         "the unknown member \"CheatMode\" of SaveData"}));
    EXPECT_EQ(repairs.Describe(),
              "dropped the member SaveData.CookieCount, of another type, the unknown member \"CheatMode\" of SaveData");
}

// Another reader rejects a whole file over one invalid sequence in a text.
TEST(SaveCodec, WritesOnlyValidUtf8) {
    // In these cases each byte that belongs to no valid sequence becomes one U+FFFD, written EF BF
    // BD. ED may be followed only by 80 to 9F, so in ED A0 80 the ED fails, the other two are
    // stray continuation bytes, and three replacements result. Literals such as "a\xFF" "b" are
    // split because b is a hex digit and would otherwise be read as part of the escape.
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xAA", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xAA"},  // kept as it is
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                       // a byte that is never UTF-8
        {"\xC3", "\xEF\xBF\xBD"},                              // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},              // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        SaveData record;
        record.DailyTime = c.text;
        const auto read = DecodeSaveData(EncodeSaveData(record));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->DailyTime, c.written) << c.text;
    }
}

// Three ways to be refused: bytes that are no stream, a root of another class, and a root that is
// no class object at all, even though its text spells "SaveData".
TEST(SaveCodec, RefusesWhatIsNotASaveRecord) {
    std::string error;
    EXPECT_EQ(DecodeSaveData(std::vector<std::uint8_t>{1, 2, 3, 4}, &error), nullptr);
    EXPECT_FALSE(error.empty());

    // Cleared so that the message checked below can only come from the second attempt.
    error.clear();
    // The name begins with "SaveData", so a comparison of the prefix alone would let it through.
    ForeignFile other({}, "SaveDataBackup");
    EXPECT_EQ(DecodeSaveData(other.Bytes(), &error), nullptr);
    EXPECT_NE(error.find("not a SaveData"), std::string::npos);

    nrbf::Document text_root;
    text_root.root = text_root.Add(nrbf::String{"SaveData"});
    EXPECT_EQ(DecodeSaveData(nrbf::Write(text_root).value()), nullptr);
}

// The padded stream must decode to the same content as the plain one, not merely decode without an
// error.
TEST(SaveCodec, IgnoresBytesAfterTheStream) {
    std::vector<std::uint8_t> bytes = ReadBytes("mono-savedata-sample.nrbf");
    bytes.insert(bytes.end(), {0x00, 0x01, 0xFF, 0x0B});
    const auto padded = DecodeSaveData(bytes);
    const auto plain = DecodeSaveData(ReadBytes("mono-savedata-sample.nrbf"));
    ASSERT_NE(padded, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(SameContent(*padded, *plain));
}

}  // namespace
}  // namespace bakehouse
