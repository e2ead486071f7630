// The help compiler: turns the help source into a help file (tv/helpfmt.h).
//
//   qvrhc SOURCE OUTPUT
//
// Source format, line by line:
//   ; comment            ignored (a semicolon in the first column)
//   .topic N Title       starts the topic of help context N (0 to 65535) with that title
//   text                 a paragraph line; consecutive ones are joined into one paragraph
//   <blank>text          a line that begins with a blank is kept as it stands (tables, lists)
//   (empty line)         ends a paragraph; kept as an empty line
// Only printable ASCII is allowed. Every error names the source line; nothing is written then.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tv/helpfmt.h"

namespace {

struct Compiler {
    std::string sourceName;
    std::vector<helpfmt::Topic> topics;
    std::set<unsigned> seen;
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
        topics.push_back({static_cast<std::uint16_t>(context), title});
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qvrhc SOURCE OUTPUT\n";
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
    std::string bytes = helpfmt::build(c.topics);
    std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::cerr << temp << ": cannot write the help file\n";
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot write the help file\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
