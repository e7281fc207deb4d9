/*
 * Parses a tab-separated text file into field and node records and answers lookups on them by
 * field name. load drives the work: readLine picks a parser by the first column, and each parser
 * checks the whole line before it appends a record. Loading is all or nothing, since one malformed
 * line empties both lists and leaves only the error text. Lookups return pointers into the
 * object's own vectors, so they must not outlive it.
 */
#include "ModelExpectations.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace {

// Adjacent tabs yield empty columns, so "a\t\tb" gives "a", "" and "b"; even an empty line gives
// one column.
std::vector<std::string> splitColumns(const std::string& line)
{
    std::vector<std::string> columns;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type tab = line.find('\t', start);
        // After the last tab, tab is npos and the count is far too large; substr cuts it at the
        // end of the line.
        columns.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return columns;
        start = tab + 1;
    }
}

bool readCount(const std::string& text, uint32_t* count)
{
    // strtoul alone would accept leading blanks, a sign or trailing text, so "-1" or "12x" has to
    // be turned away here.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    // Where unsigned long has 64 bits, 4294967296 parses without an error, so the range needs its
    // own test; errno catches what overflows unsigned long itself.
    if (errno != 0 || value > UINT32_MAX)
        return false;
    *count = static_cast<uint32_t>(value);
    return true;
}

// "key=value"; the value may be empty (an empty text default).
bool splitAttribute(const std::string& text, std::string* key, std::string* value)
{
    const std::string::size_type equals = text.find('=');
    // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c", while "=b" fails for its
    // empty key.
    if (equals == std::string::npos || equals == 0)
        return false;
    *key = text.substr(0, equals);
    *value = text.substr(equals + 1);
    return true;
}

} // namespace

const std::string* NodeExpectation::attribute(const std::string& key) const
{
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
}

ModelExpectations ModelExpectations::load(const std::string& path)
{
    ModelExpectations expectations;
    std::ifstream stream(path);
    if (!stream) {
        expectations.m_error = "cannot read " + path;
        return expectations;
    }
    std::string line;
    uint32_t number = 0;
    while (std::getline(stream, line)) {
        // Counted before blank and "#" lines are skipped, so the error text gives the line's real
        // position in the file.
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        if (!expectations.readLine(line)) {
            expectations.m_error = path + ":" + std::to_string(number) + ": malformed line";
            expectations.m_fields.clear();
            expectations.m_nodes.clear();
            return expectations;
        }
    }
    return expectations;
}

bool ModelExpectations::readLine(const std::string& line)
{
    const std::vector<std::string> columns = splitColumns(line);
    if (columns[0] == "field")
        return readField(columns);
    return readNode(columns);
}

// field NAME FILE collections=N parameters=N stringsize=N pool=N
bool ModelExpectations::readField(const std::vector<std::string>& columns)
{
    if (columns.size() != 7)
        return false;
    FieldExpectation field;
    field.name = columns[1];
    field.fileName = columns[2];
    const struct {
        const char* key;
        uint32_t* count;
    } counts[] = { { "collections", &field.collections }, { "parameters", &field.parameters },
        { "stringsize", &field.stringSize }, { "pool", &field.poolNeed } };
    // The keys must come in table order, in columns 3 to 6.
    for (size_t i = 0; i < 4; ++i) {
        std::string key;
        std::string value;
        if (!splitAttribute(columns[3 + i], &key, &value) || key != counts[i].key || !readCount(value, counts[i].count))
            return false;
    }
    m_fields.push_back(field);
    return true;
}

// collection FIELD PATH ARRAYSIZE INDEXEDPATH
// parameter FIELD PATH ARRAYSIZE INDEXEDPATH TYPE [KEY=VALUE ...]
bool ModelExpectations::readNode(const std::vector<std::string>& columns)
{
    NodeExpectation node;
    node.isParameter = columns[0] == "parameter";
    if (!node.isParameter && columns[0] != "collection")
        return false;
    if (node.isParameter ? columns.size() < 6 : columns.size() != 5)
        return false;
    node.field = columns[1];
    node.path = columns[2];
    node.indexedPath = columns[4];
    if (node.path.empty() || node.indexedPath.empty() || !readCount(columns[3], &node.arraySize))
        return false;
    if (node.isParameter) {
        node.type = columns[5];
        for (size_t i = 6; i < columns.size(); ++i) {
            std::string key;
            std::string value;
            // emplace reports false for a key already present, so a repeated attribute rejects the
            // line.
            if (!splitAttribute(columns[i], &key, &value) || !node.attributes.emplace(key, value).second)
                return false;
        }
    }
    m_nodes.push_back(node);
    return true;
}

const FieldExpectation* ModelExpectations::field(const std::string& name) const
{
    // Duplicate names aren't refused on loading; the first one in the file wins.
    for (const FieldExpectation& field : m_fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

std::vector<std::string> ModelExpectations::fieldNames() const
{
    std::vector<std::string> names;
    for (const FieldExpectation& field : m_fields)
        names.push_back(field.name);
    return names;
}

// Keeps file order, and gives an empty list for an unknown field.
std::vector<const NodeExpectation*> ModelExpectations::nodesOf(const std::string& field) const
{
    std::vector<const NodeExpectation*> nodes;
    for (const NodeExpectation& node : m_nodes)
        if (node.field == field)
            nodes.push_back(&node);
    return nodes;
}
