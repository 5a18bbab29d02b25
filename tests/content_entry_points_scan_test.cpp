// Every static of the game is reset between runs: the game's sources are read
// for state with static storage (static data members, statics in functions,
// variables at namespace scope) and each must belong to a class that
// static_entry_points() names. A new static left off the registry fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/static_entry_points.h"

namespace {
namespace entry_points_scan {

// One piece of state with static storage found in a source file.
struct FoundStatic {
    // The line is the one where the statement starts, not where its semicolon stands.
    std::string where;  // "file:line"
    std::string owner;  // the class that keeps it; empty when the file does not tell
};

struct ScanResult {
    // Within one file, statics with a known class come in source order; those that had to wait for
    // the file's end follow after them.
    std::vector<FoundStatic> statics;
    // Bare class names without their namespace, since they are compared with the registry's
    // owners.
    std::set<std::string> resettable;  // classes with a reset_instance_for_tests or reset_for_tests
};

// `text` with comments, string and character literals and preprocessor lines
// blanked out (line breaks kept), so that no brace, semicolon or keyword in
// them is read as code.
std::string code_of(const std::string& text) {
    // Blanked in place and never shortened, so each position and line number in the result is the
    // same as in the source.
    std::string out = text;
    std::size_t i = 0;
    // Moves i forward to `end` as it blanks, so the main loop goes on behind the blanked stretch.
    // An `end` past the text is cut off at its size.
    const auto blank_until = [&](std::size_t end) {
        for (; i < end && i < out.size(); ++i) {
            if (out[i] != '\n') out[i] = ' ';
        }
    };
    // Past the end of `mark` found from `from`; the end of the text if it is not there.
    const auto past = [&](std::string_view mark, std::size_t from) {
        const std::size_t at = out.find(mark, from);
        return at == std::string::npos ? out.size() : at + mark.size();
    };
    // True while only white space has been seen since the last line break, so an indented
    // directive is still recognised and a # in the middle of a line is not.
    bool line_start = true;
    while (i < out.size()) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        // Tells a digit separator from an opening quote: in 1'000 the quote follows a digit, so it
        // does not start a character literal. An R that ends a longer word does not start a raw
        // string either.
        const bool after_word =
            i > 0 && (std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_');
        if (line_start && c == '#') {
            // A line break after a backslash continues the directive, so a macro over several
            // lines is blanked as a whole.
            std::size_t end = i;
            while (end < out.size() && (out[end] != '\n' || out[end - 1] == '\\')) ++end;
            blank_until(end);
        } else if (c == '/' && next == '/') {
            // Stops on the line break, not behind it. The next turn then reads it and sets
            // line_start, without which a directive on the following line would be missed.
            blank_until(past("\n", i) - 1);
        } else if (c == '/' && next == '*') {
            blank_until(past("*/", i + 2));
        } else if (c == 'R' && next == '"' && !after_word) {
            // The delimiter is what stands between the quote and the parenthesis. For R"x(a)x" the
            // end mark becomes )x", so a plain quote or parenthesis inside the text does not end
            // it.
            const std::size_t open = std::min(out.find('(', i), out.size());
            blank_until(past(")" + out.substr(i + 2, open - i - 2) + "\"", open));
        } else if (c == '"' || (c == '\'' && !after_word)) {
            // A backslash skips two characters, so an escaped quote does not close the literal.
            // The step may overshoot the text; blank_until() cuts that off.
            std::size_t end = i + 1;
            while (end < out.size() && out[end] != c) end += out[end] == '\\' ? 2 : 1;
            blank_until(end + 1);
        } else {
            // Ordinary code is kept and only moves line_start on: spaces leave it as it is, a line
            // break sets it, anything else clears it.
            if (c == '\n')
                line_start = true;
            else if (!std::isspace(static_cast<unsigned char>(c)))
                line_start = false;
            ++i;
            continue;
        }
        line_start = false;
    }
    return out;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\n") - first + 1));
}

std::vector<std::string> words_of(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    // Splits at white space only, so "Holder::instance" stays one word, and so does
    // "Base<Holder>".
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// `s` without what stands between angle brackets, so template arguments such
// as std::function<void()> do not read as a parameter list.
std::string without_template_arguments(const std::string& s) {
    std::string out;
    int depth = 0;
    for (const char c : s) {
        // An opening bracket is counted before the depth test and a closing one after it, so both
        // are dropped with their contents. "std::function<void()> callback" becomes "std::function
        // callback".
        if (c == '<') ++depth;
        if (depth == 0) out += c;
        if (c == '>' && depth > 0) --depth;
    }
    return out;
}

// The declared name when `statement` (specifiers left in) declares a variable
// that can change: "Holder::instance", "tools"; empty for anything else.
std::string mutable_variable_of(const std::string& statement) {
    std::vector<std::string> words = words_of(statement);
    std::size_t first = 0;
    // Steps over the storage specifiers, so the word tested next is the first one of the type, or
    // a keyword such as const that rules the statement out.
    while (first < words.size() &&
           (words[first] == "static" || words[first] == "inline" || words[first] == "thread_local"))
        ++first;
    if (first == words.size()) return {};
    // Judged by the first word after the specifiers: "static const std::string kFile" stops at
    // const and gives no variable. An extern line only declares what is defined elsewhere, so it
    // is not counted.
    static const std::set<std::string> not_a_variable = {
        "const",  "constexpr", "using", "namespace", "typedef", "template",     "class",
        "struct", "union",     "enum",  "friend",    "extern",  "static_assert"};
    if (not_a_variable.contains(words[first])) return {};
    // The order of the cuts matters. Template arguments go first, as they may hold parentheses;
    // then the first value, as it may hold a call. A parenthesis still left is read as a parameter
    // list, so "static Names& instance()" gives nothing.
    std::string declaration = without_template_arguments(statement);
    declaration = declaration.substr(0, declaration.find('='));
    if (declaration.find('(') != std::string::npos) return {};
    std::vector<std::string> parts = words_of(declaration);
    if (parts.size() < 2) return {};  // a name alone is no declaration
    std::string name = parts.back();
    // Takes off a star or ampersand written against the name, and the next line takes off array
    // bounds: "*table[4]" becomes "table".
    name.erase(0, name.find_first_not_of("*&"));
    name = name.substr(0, name.find('['));
    return name;
}

// The class before "::" in `qualified` ("Holder::instance" gives "Holder").
std::string qualifier_of(const std::string& qualified) {
    const auto last = qualified.rfind("::");
    // No "::" means no class, and one at the very start, as in "::name", has nothing before it.
    if (last == std::string::npos || last == 0) return {};
    const auto before = qualified.rfind("::", last - 1);
    // Only the last class or namespace before the name is kept: "Quillon::Holder::instance" gives
    // "Holder", the form the registry uses.
    return qualified.substr(before == std::string::npos ? 0 : before + 2,
                            last - (before == std::string::npos ? 0 : before + 2));
}

bool is_access_specifier(const std::string& word) {
    return word == "public" || word == "private" || word == "protected";
}

bool names_a_reset(const std::string& statement) {
    // Both names have to be searched for, since neither contains the other. This is a plain text
    // search, so a declaration and a definition both match.
    return statement.find("reset_instance_for_tests") != std::string::npos ||
           statement.find("reset_for_tests") != std::string::npos;
}

// The class a scope was opened for; "namespace" scopes and other scopes
// (function bodies, initialisers, enumerations) keep no name.
struct Scope {
    enum Kind { kNamespace, kClass, kOther } kind;
    // Also filled for function bodies, so that a static inside one can be traced back to its
    // class.
    std::string name;  // the class, or the class of a member function's body
};

Scope scope_opened_by(const std::string& statement) {
    std::string head = trimmed(statement);
    // Drops the template header, nested brackets included. "template <class T> struct Box" is then
    // read as "struct Box"; otherwise its first word would hide that a class is opened.
    if (head.rfind("template", 0) == 0) {
        int depth = 0;
        std::size_t i = head.find('<');
        for (; i < head.size(); ++i) {
            if (head[i] == '<') ++depth;
            if (head[i] == '>' && --depth == 0) break;
        }
        // With a header that never closes, i stands at the end of the text, and the limit keeps
        // substr() in range.
        head = trimmed(head.substr(std::min(i + 1, head.size())));
    }
    const std::vector<std::string> words = words_of(head);
    if (words.empty()) return {Scope::kOther, ""};
    // An extern block holds declarations at file level, so it is treated like a namespace.
    if (words[0] == "namespace" || words[0] == "extern") return {Scope::kNamespace, ""};
    // The name is cut at a colon or bracket, for heads written without a space such as "Holder:
    // public Base". An "enum class" starts with enum and so does not match here.
    if ((words[0] == "class" || words[0] == "struct" || words[0] == "union") && words.size() > 1)
        return {Scope::kClass, words[1].substr(0, words[1].find_first_of(":<"))};
    // A function's body: the class it is a member of, when its name says.
    const std::string plain = without_template_arguments(head);
    // The word right before the parameter list is the function's name: "void
    // Tools::reset_instance_for_tests()" gives "Tools". An if or a for has no "::" before its
    // parenthesis, so it opens a scope without a name.
    const std::vector<std::string> before_parameters = words_of(plain.substr(0, plain.find('(')));
    if (plain.find('(') == std::string::npos || before_parameters.empty()) return {Scope::kOther, ""};
    return {Scope::kOther, qualifier_of(before_parameters.back())};
}

// Reads one source file. A static outside a class belongs to the class its
// function is a member of, else to the one class the file defines a reset for.
ScanResult scan_source(const std::string& label, const std::string& text) {
    ScanResult result;
    const std::string code = code_of(text);
    std::vector<Scope> scopes;
    // These wait until the whole file is read, because the reset that tells their class may be
    // defined below them.
    std::vector<std::pair<std::string, std::string>> unattributed;  // where, class of the enclosing function
    std::set<std::string> resets_defined_here;
    std::string statement;
    int line = 1;
    // `line` follows the character being read, while this one stays at the statement's first
    // character, which is the line to report.
    int statement_line = 1;

    const auto in = [&](Scope::Kind kind) {
        // With no open scope the text is at file level, which follows the same rules as a
        // namespace.
        return scopes.empty() ? kind == Scope::kNamespace : scopes.back().kind == kind;
    };
    const auto where = [&] { return label + ":" + std::to_string(statement_line); };
    const auto read_statement = [&] {
        const std::string s = trimmed(statement);
        // Cleared before the first return, so that no path leaves old text in front of the next
        // statement.
        statement.clear();
        if (s.empty()) return;
        const std::vector<std::string> words = words_of(s);
        // Tells static members and static locals from ordinary fields and locals. "inline static"
        // is accepted as well as "static inline".
        const bool declared_static = words[0] == "static" || words[0] == "thread_local" ||
                                     (words.size() > 1 && words[0] == "inline" && words[1] == "static");
        if (in(Scope::kClass)) {
            if (names_a_reset(s)) result.resettable.insert(scopes.back().name);
            if (declared_static && !mutable_variable_of(s).empty())
                result.statics.push_back({where(), scopes.back().name});
        } else if (in(Scope::kNamespace)) {
            // A reset defined outside its class, as in "void Tools::reset_instance_for_tests()".
            // Only these make a class a candidate for owning the file's loose statics; a reset
            // seen inside the class body does not.
            if (names_a_reset(s)) {
                const std::string plain = without_template_arguments(s);
                const std::vector<std::string> before_parameters = words_of(plain.substr(0, plain.find('(')));
                const std::string owner =
                    before_parameters.empty() ? "" : qualifier_of(before_parameters.back());
                if (!owner.empty()) {
                    result.resettable.insert(owner);
                    resets_defined_here.insert(owner);
                }
            }
            // No static keyword is asked for here, since each variable at namespace scope has
            // static storage. A qualified name such as "Holder::instance" is the definition of a
            // static member and brings its class along.
            const std::string name = mutable_variable_of(s);
            if (!name.empty()) {
                const std::string owner = qualifier_of(name);
                if (owner.empty())
                    unattributed.emplace_back(where(), "");
                else
                    result.statics.push_back({where(), owner});
            }
        } else if (declared_static && !mutable_variable_of(s).empty()) {
            std::string function_class;
            // Walks from the innermost scope outwards to the first one with a name. A static
            // inside an if block in Counter::next() passes the nameless block and is given to
            // Counter.
            for (auto scope = scopes.rbegin(); scope != scopes.rend() && function_class.empty(); ++scope)
                function_class = scope->name;
            unattributed.emplace_back(where(), function_class);
        }
    };

    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') ++line;
        // Still blank so far and now a visible character: this is where the statement begins.
        if (statement.find_first_not_of(" \t\n") == std::string::npos &&
            !std::isspace(static_cast<unsigned char>(c)))
            statement_line = line;
        if (c == ';') {
            read_statement();
        } else if (c == '{') {
            // The scope is worked out first because read_statement() clears the text, and pushed
            // last because the statement belongs to the scope around the brace. "list{1, 2}" is
            // thus recorded as a member, and its values fall into a nameless scope.
            const Scope opened = scope_opened_by(statement);
            read_statement();  // a variable with braces around its first value
            scopes.push_back(opened);
        } else if (c == '}') {
            // Drops text that no semicolon ended, such as the last values of an initialiser or an
            // enumeration.
            statement.clear();
            if (!scopes.empty()) scopes.pop_back();
        } else if (c == ':' && code[i + 1] != ':' && is_access_specifier(trimmed(statement))) {
            // Left in place, "public:" would become the first word of the next member, and its
            // static would not be seen.
            statement.clear();
        } else {
            statement += c;
        }
    }
    // Only a single class with a reset settles the question. With two the owner stays empty, and
    // the test below reports the static instead of picking one.
    const std::string file_owner = resets_defined_here.size() == 1 ? *resets_defined_here.begin() : "";
    for (const auto& [at, function_class] : unattributed)
        result.statics.push_back({at, function_class.empty() ? file_owner : function_class});
    return result;
}

// The game's sources are looked up in a folder beside the content folder, whose path the build
// passes in.
const std::filesystem::path kGameSources = std::filesystem::path(QUILLON_CONTENT_DIR).parent_path() / "game";

ScanResult read_game_sources() {
    ScanResult all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGameSources)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string label =
            std::filesystem::relative(entry.path(), kGameSources.parent_path()).string();
        ScanResult one = scan_source(label, text.str());
        // The directory is walked in no fixed order, so nothing may depend on the order of statics
        // from different files.
        all.statics.insert(all.statics.end(), one.statics.begin(), one.statics.end());
        all.resettable.insert(one.resettable.begin(), one.resettable.end());
    }
    return all;
}

const ScanResult& scan_game_sources() {
    // Reads the sources at first use and keeps the result for the three tests that need it.
    static const ScanResult scan = read_game_sources();
    return scan;
}

std::set<std::string> registry_owners() {
    std::set<std::string> owners;
    for (const Quillon::StaticEntryPoint& entry : Quillon::static_entry_points()) owners.emplace(entry.owner);
    return owners;
}

constexpr const char* kHowToFix =
    "; give its class a reset_instance_for_tests() and name it in game/content/static_entry_points.cpp";

TEST(StaticEntryPointScan, everyStaticOfTheGameIsReset) {
    const std::set<std::string> owners = registry_owners();
    for (const FoundStatic& found : scan_game_sources().statics) {
        // No class to name here, so this gets its own message; with an owner the class can be
        // looked up in the registry.
        if (found.owner.empty()) {
            ADD_FAILURE() << found.where << " keeps static state that belongs to no class with a reset"
                          << kHowToFix;
        } else {
            EXPECT_TRUE(owners.contains(found.owner))
                << found.where << ": " << found.owner << " keeps static state the registry does not reset"
                << kHowToFix;
        }
    }
}

TEST(StaticEntryPointScan, everyResetOfTheGameIsInTheRegistry) {
    // The other direction: a class that has a reset must be registered even when the scan finds no
    // static of it.
    const std::set<std::string> owners = registry_owners();
    for (const std::string& resettable : scan_game_sources().resettable)
        EXPECT_TRUE(owners.contains(resettable)) << resettable << " has a reset the registry does not call";
}

// Keeps the scan honest: were it blind to a form the game uses, the
// registry's entries would go unfound.
TEST(StaticEntryPointScan, findsEveryEntryPointOfTheRegistry) {
    std::set<std::string> found;
    for (const FoundStatic& s : scan_game_sources().statics) found.insert(s.owner);
    for (const std::string& owner : registry_owners())
        EXPECT_TRUE(found.contains(owner)) << "no static of " << owner << " found in the game's sources";
}

struct SourceCase {
    const char* what;
    const char* text;
    // One entry per static, so a class with three statics appears three times. An empty text
    // stands for a static without a known class, an empty list for no statics at all.
    std::vector<std::string> owners;  // of the statics found, in order
};

const SourceCase kSourceCases[] = {
    {"a member handle",
     "class Holder : public Base<Holder> {\n  public:\n    static Ref<Holder> instance;\n};",
     {"Holder"}},
    {"inline members with and without a first value",
     "struct Ids {\n    static inline std::string key;\n    static inline bool read = false;\n"
     "    static inline std::vector<int> list{1, 2};\n};",
     {"Ids", "Ids", "Ids"}},
    {"a member callback", "class Video {\n    static inline std::function<void()> callback;\n};", {"Video"}},
    {"a member's definition", "namespace Quillon {\nRef<Holder> Holder::instance;\n}", {"Holder"}},
    {"a static in a free function, with the file's reset",
     "namespace {\nstd::unique_ptr<Tools>& shared() {\n    static std::unique_ptr<Tools> tools;\n"
     "    return tools;\n}\n}  // namespace\nvoid Tools::reset_instance_for_tests() { shared().reset(); }",
     {"Tools"}},
    {"a static in a member function",
     "int Counter::next() {\n    static int count = 0;\n    return ++count;\n}",
     {"Counter"}},
    {"a variable of an unnamed namespace, no reset", "namespace {\nint launches = 0;\n}", {""}},
    {"a static at file scope, no reset", "static std::string last_scene;", {""}},
    {"nothing that cannot change",
     "class Names {\n  public:\n    static constexpr const char* bgm = \"bgm\";\n"
     "    static const std::string kFile;\n    static Names& instance();\n"
     "    static void reset_for_tests() { held = nullptr; }\n    static bool loaded() { return read_; }\n"
     "    template <class T>\n    static T make(int count) { return T{}; }\n};\n"
     "constexpr int kFrames = 60;\nconst std::string kName = \"a\";\nusing Handler = std::function<void()>;\n"
     "int run(int argc);\nvoid Names::use(const Resources& content, Log& log) {\n    const int n = 3;\n"
     "    static_assert(sizeof(int) == 4);\n}\nenum class Kind { kA, kB };",
     {}},
    {"code in comments and texts",
     "// static int counter;\n/* static int other; */\nconst char* kText = \"static int x; {\";\n"
     "const char* kRaw = R\"(static int y; })\";",
     {}},
};

void PrintTo(const SourceCase& source, std::ostream* out) {
    *out << source.what;
}

class StaticScanSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(StaticScanSources, findTheStaticsOfTheirClasses) {
    std::vector<std::string> owners;
    for (const FoundStatic& found : scan_source("case", GetParam().text).statics)
        owners.push_back(found.owner);
    EXPECT_EQ(owners, GetParam().owners);
}

INSTANTIATE_TEST_SUITE_P(Each, StaticScanSources, ::testing::ValuesIn(kSourceCases), [](const auto& param) {
    std::string name;
    for (const char* c = param.param.what; *c != '\0'; ++c) {
        // GoogleTest does not allow spaces or commas in test names, so "a member handle" becomes
        // "amemberhandle". Two descriptions must therefore differ in more than spaces and
        // punctuation.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
});

}  // namespace entry_points_scan
}  // namespace
