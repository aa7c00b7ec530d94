// SPDX-License-Identifier: AGPL-3.0-or-later
#include "json_schema_check.h"

#include <set>

using nlohmann::json;

namespace {

class TChecker {
public:
    explicit TChecker(const json& root) : Root_(root) {}

    void Check(const json& s, const json& v, const std::string& at)
    {
        static const std::set<std::string> known{"$schema", "$id", "title", "description", "type", "enum",
                                                 "required", "properties", "additionalProperties", "items",
                                                 "minItems", "maxItems", "minimum", "anyOf", "$ref", "$defs"};
        for (const auto& [key, _] : s.items())
            if (!known.count(key))
                Problems.push_back(at + ": the checker does not know \"" + key + "\"");
        if (s.contains("$ref"))
            Check(Resolve(s["$ref"].get<std::string>()), v, at);
        if (s.contains("anyOf")) {
            bool any = false;
            for (const json& alt : s["anyOf"]) {
                TChecker sub(Root_);
                sub.Check(alt, v, at);
                any = any || sub.Problems.empty();
            }
            if (!any)
                Problems.push_back(at + ": fits no alternative of anyOf");
        }
        if (s.contains("type") && !Type_Fits(s["type"], v)) {
            Problems.push_back(at + ": " + v.type_name() + " where " + s["type"].dump() + " is wanted");
            return;
        }
        if (s.contains("enum") && std::find(s["enum"].begin(), s["enum"].end(), v) == s["enum"].end())
            Problems.push_back(at + ": " + v.dump() + " is not one of " + s["enum"].dump());
        if (s.contains("minimum") && v.is_number() && v.get<double>() < s["minimum"].get<double>())
            Problems.push_back(at + ": below the minimum");
        if (v.is_object())
            Check_Object(s, v, at);
        if (v.is_array())
            Check_Array(s, v, at);
    }

    std::vector<std::string> Problems;

private:
    const json& Resolve(const std::string& ref)
    {
        const std::string prefix = "#/$defs/";
        if (ref.rfind(prefix, 0) != 0 || !Root_["$defs"].contains(ref.substr(prefix.size()))) {
            static const json none = json::object();
            Problems.push_back("unknown $ref " + ref);
            return none;
        }
        return Root_["$defs"][ref.substr(prefix.size())];
    }

    static bool One_Type_Fits(const std::string& t, const json& v)
    {
        if (t == "integer")
            return v.is_number_integer();
        if (t == "number")
            return v.is_number();
        return t == v.type_name();  // object, array, string, boolean, null
    }

    static bool Type_Fits(const json& type, const json& v)
    {
        if (type.is_string())
            return One_Type_Fits(type.get<std::string>(), v);
        for (const json& t : type)
            if (One_Type_Fits(t.get<std::string>(), v))
                return true;
        return false;
    }

    void Check_Object(const json& s, const json& v, const std::string& at)
    {
        if (s.contains("required"))
            for (const json& key : s["required"])
                if (!v.contains(key.get<std::string>()))
                    Problems.push_back(at + ": lacks \"" + key.get<std::string>() + "\"");
        const bool closed = s.contains("additionalProperties") && s["additionalProperties"] == false;
        for (const auto& [key, item] : v.items()) {
            if (s.contains("properties") && s["properties"].contains(key))
                Check(s["properties"][key], item, at + "/" + key);
            else if (closed)
                Problems.push_back(at + ": \"" + key + "\" is not in the schema");
        }
    }

    void Check_Array(const json& s, const json& v, const std::string& at)
    {
        if (s.contains("minItems") && v.size() < s["minItems"].get<std::size_t>())
            Problems.push_back(at + ": too few items");
        if (s.contains("maxItems") && v.size() > s["maxItems"].get<std::size_t>())
            Problems.push_back(at + ": too many items");
        if (s.contains("items"))
            for (std::size_t i = 0; i < v.size(); ++i)
                Check(s["items"], v[i], at + "/" + std::to_string(i));
    }

    const json& Root_;
};

}  // namespace

std::vector<std::string> Schema_Problems(const json& schema, const json& value)
{
    TChecker checker(schema);
    checker.Check(schema, value, "");
    return checker.Problems;
}
