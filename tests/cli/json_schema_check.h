// A JSON Schema checker for the part of the standard docs/report.schema.json
// uses: type (one or a list), enum, required, properties,
// additionalProperties false, items, minItems, maxItems, minimum, anyOf and
// $ref into "#/$defs/". Anything else in a schema is a fault of the check
// itself and is reported as one.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The places (JSON pointers) where value breaks schema, each with why;
// empty when it fits.
std::vector<std::string> Schema_Problems(const nlohmann::json& schema, const nlohmann::json& value);
