/*
 * These tests check VoidedLine's JSON form. toJson writes productId, name, quantity and
 * unitPriceKobo in that order. fromJson reads both nlohmann::json and ordered_json, treating
 * missing or null keys as empty or zero and cutting fractional numbers toward zero. A value of the
 * wrong JSON kind throws FormatError.
 */
#include "features/auth/domain/voided_line.h"

#include "core/domain/errors.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(VoidedLineTest, WritesItsKeysInOrder) {
    // The expected keys are not in alphabetical order, so the returned JSON must keep insertion
    // order, which plain nlohmann::json would not.
    EXPECT_EQ(VoidedLine({"p1", "Sugar", 3, 1250}).toJson().dump(),
              R"({"productId":"p1","name":"Sugar","quantity":3,"unitPriceKobo":1250})");
}

TEST(VoidedLineTest, ReadsBackLeniently) {
    struct Case {
        const char* json;
        VoidedLine expected;
    };
    const Case cases[] = {
        {R"({"productId":"p1","name":"Sugar","quantity":3,"unitPriceKobo":1250})",
         {"p1", "Sugar", 3, 1250}},
        {R"({})", {"", "", 0, 0}},
        {R"({"productId":null,"name":null,"quantity":null,"unitPriceKobo":null})", {"", "", 0, 0}},
        {R"({"quantity":2.9,"unitPriceKobo":-150.7})", {"", "", 2, -150}},
        {R"({"quantity":-2.9,"unitPriceKobo":1e3,"extra":[1]})", {"", "", -2, 1000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoidedLine::fromJson(nlohmann::json::parse(c.json)), c.expected) << c.json;
        EXPECT_EQ(VoidedLine::fromJson(nlohmann::ordered_json::parse(c.json)), c.expected)
            << c.json;
    }
}

TEST(VoidedLineTest, OtherKindsOfValueFailTheRead) {
    for (const char* json :
         {R"({"quantity":"2"})", R"({"quantity":true})", R"({"name":5})", R"({"productId":["p"]})",
          R"({"unitPriceKobo":{}})", R"({"quantity":1e300})",
          R"({"quantity":18446744073709551615})", R"([])"}) {
        EXPECT_THROW(VoidedLine::fromJson(nlohmann::json::parse(json)), FormatError) << json;
    }
}

}  // namespace
}  // namespace quillo
