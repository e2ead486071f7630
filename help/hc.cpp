// The help compiler: turns the help source into a help file (tv/helpfmt.h).
//
//   qvrhc SOURCE OUTPUT [HEADER]
//
// Source format, line by line:
//   ; comment            ignored (a semicolon in the first column)
//   .topic N Title       starts the topic of help context N (0 to 65535) with that title
//   .topic hcName=N Title
//                        the same, and names context N: with HEADER given, the compiler also writes a C++
//                        header with "constexpr unsigned short hcName = N;" for every named topic, in source
//                        order. A name is a C++ identifier (not a keyword, no leading underscore, no "__")
//                        that no other topic has. The name does not go into the help file.
//   text                 a paragraph line; consecutive ones are joined into one paragraph
//   <blank>text          a line that begins with a blank is kept as it stands (tables, lists)
//   (empty line)         ends a paragraph; kept as an empty line
// Only printable ASCII is allowed. Every error names the source line; nothing is written then.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tv/helpfmt.h"

namespace {

const std::set<std::string> cppKeywords = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

// A name that C++ takes as an identifier of the program's own (reserved ones are refused too).
bool validName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    if (name[0] == '_' || name.find("__") != std::string::npos) return false;
    return !cppKeywords.count(name);
}

struct NamedContext {
    std::string name;
    unsigned context;
};

struct Compiler {
    std::string sourceName;
    std::vector<helpfmt::Topic> topics;
    std::set<unsigned> seen;
    std::vector<NamedContext> names;
    std::map<std::string, int> nameLines;  // the source line of each name
    std::vector<std::string> body;  // lines of the current topic
    bool inParagraph = false;
    int errors = 0;

    void error(int lineNo, const std::string& what) {
        std::cerr << sourceName << ':' << lineNo << ": " << what << '\n';
        ++errors;
    }

    void finishTopic() {
        if (topics.empty()) return;
        while (!body.empty() && body.back().empty()) body.pop_back();
        std::size_t first = 0;
        while (first < body.size() && body[first].empty()) ++first;
        std::string& text = topics.back().text;
        for (std::size_t i = first; i < body.size(); ++i) text += '\n' + body[i];
        body.clear();
        inParagraph = false;
    }

    void startTopic(int lineNo, const std::string& rest) {
        finishTopic();
        std::istringstream in(rest);
        std::string number;
        in >> number;
        std::string title;
        std::getline(in >> std::ws, title);
        const std::size_t eq = number.find('=');
        const std::string name = eq == std::string::npos ? std::string() : number.substr(0, eq);
        if (eq != std::string::npos) number.erase(0, eq + 1);
        unsigned long context = 0;
        bool numeric = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos &&
                       number.size() <= 5;
        if (numeric) context = std::stoul(number);
        if (!numeric || context > 0xFFFF) {
            error(lineNo, "help context must be a number from 0 to 65535: \"" + number + "\"");
            return;
        }
        if (title.empty()) error(lineNo, "topic " + number + " has no title");
        if (!seen.insert(context).second) error(lineNo, "help context " + number + " has a second topic");
        if (eq != std::string::npos) addName(lineNo, name, context);
        topics.push_back({static_cast<std::uint16_t>(context), title});
    }

    void addName(int lineNo, const std::string& name, unsigned context) {
        if (!validName(name)) {
            error(lineNo, "help context name must be a C++ identifier: \"" + name + "\"");
        } else if (auto [it, added] = nameLines.emplace(name, lineNo); !added) {
            error(lineNo, "help context name " + name + " is already used on line " + std::to_string(it->second));
        } else {
            names.push_back({name, context});
        }
    }

    // The C++ header of the named contexts.
    std::string header() const {
        std::string text = "// Help context names, made by the help compiler from " +
                           std::filesystem::path(sourceName).filename().string() +
                           ". Do not edit.\n#pragma once\n\n";
        for (const NamedContext& n : names)
            text += "constexpr unsigned short " + n.name + " = " + std::to_string(n.context) + ";\n";
        return text;
    }

    void addLine(int lineNo, std::string line) {
        if (topics.empty()) {
            if (!line.empty()) error(lineNo, "text before the first .topic");
            return;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) {
            body.emplace_back();
            inParagraph = false;
        } else if (line[0] == ' ') {
            body.push_back(line);
            inParagraph = false;
        } else if (inParagraph) {
            body.back() += ' ' + line;
        } else {
            body.push_back(line);
            inParagraph = true;
        }
    }

    void compile(std::istream& in) {
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bool ascii = true;
            for (unsigned char c : line)
                if (c < 0x20 || c > 0x7E) ascii = false;
            if (!ascii) {
                error(lineNo, "only printable ASCII is allowed (no tabs)");
                continue;
            }
            if (!line.empty() && line[0] == ';') continue;
            if (line.rfind(".topic", 0) == 0 && (line.size() == 6 || line[6] == ' '))
                startTopic(lineNo, line.substr(6));
            else
                addLine(lineNo, line);
        }
        finishTopic();
        if (topics.empty()) error(lineNo, "no topics");
        for (const helpfmt::Topic& t : topics)
            if (t.text.find('\n') == std::string::npos) error(lineNo, "topic " + std::to_string(t.context) + " has no text");
    }
};

struct Output {
    std::string path, bytes;
    const char* what;  // named in the error
};

// Writes each output's bytes into a temporary file beside it and puts them in place only when all of them
// are written, so that a full disk or a missing folder leaves the earlier outputs as they were.
bool writeOutputs(const std::vector<Output>& outputs) {
    std::vector<std::string> temps;
    auto fail = [&](const std::string& path, const char* what) {
        std::cerr << path << ": cannot write the " << what << '\n';
        for (const std::string& t : temps) std::remove(t.c_str());
        return false;
    };
    for (const Output& o : outputs) {
        temps.push_back(o.path + ".tmp");
        std::ofstream out(temps.back(), std::ios::binary | std::ios::trunc);
        out.write(o.bytes.data(), static_cast<std::streamsize>(o.bytes.size()));
        out.close();
        if (!out) return fail(temps.back(), o.what);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (std::rename(temps[i].c_str(), outputs[i].path.c_str()) != 0) return fail(outputs[i].path, outputs[i].what);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: qvrhc SOURCE OUTPUT [HEADER]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open the help source\n";
        return 1;
    }
    Compiler c;
    c.sourceName = argv[1];
    c.compile(in);
    if (c.errors) return 1;
    std::vector<Output> outputs = {{argv[2], helpfmt::build(c.topics), "help file"}};
    if (argc == 4) outputs.push_back({argv[3], c.header(), "help context header"});
    return writeOutputs(outputs) ? 0 : 1;
}
