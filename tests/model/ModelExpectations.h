#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One field of tests/model/expectations.txt: the counts its definition file announces and the
// bytes its texts take in the string pool.
struct FieldExpectation {
    std::string name;
    std::string fileName;
    uint32_t collections = 0; // the root collection included
    uint32_t parameters = 0;
    uint32_t stringSize = 0;
    uint32_t poolNeed = 0;
};

// One node of expectations.txt in both path forms, with the attributes its source states.
struct NodeExpectation {
    bool isParameter = false;
    std::string field;
    std::string path; // index-free, relative to the root collection
    uint32_t arraySize = 0;
    std::string indexedPath; // "/Field/Coll:n/.../Param:n"
    std::string type; // parameters only
    std::map<std::string, std::string> attributes;

    // Null when the source states no such attribute.
    const std::string* attribute(const std::string& key) const;
};

// The expectations file that tools/modelgen writes beside the model definitions.
class ModelExpectations {
public:
    // A file that cannot be read or holds a malformed line gives no fields and an error text.
    static ModelExpectations load(const std::string& path);

    const std::string& error() const { return m_error; }
    const FieldExpectation* field(const std::string& name) const;
    std::vector<std::string> fieldNames() const;
    std::vector<const NodeExpectation*> nodesOf(const std::string& field) const;

private:
    bool readLine(const std::string& line);
    bool readField(const std::vector<std::string>& columns);
    bool readNode(const std::vector<std::string>& columns);

    std::vector<FieldExpectation> m_fields;
    std::vector<NodeExpectation> m_nodes;
    std::string m_error;
};
