// Checks a JSON document against a JSON Schema with a complete validator:
// the jsonschema package (Draft 2020-12) run by check_report_schema.py, so
// every keyword the schema uses is checked as the standard says.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The validator's lines, "<JSON pointer>: <why>", one per place where value
// breaks schema; empty when it fits. When the validator cannot run at all,
// its message comes back as a problem, so a check never passes unseen.
std::vector<std::string> Schema_Problems(const nlohmann::json& schema, const nlohmann::json& value);
