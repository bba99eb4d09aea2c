#pragma once
// Compares two figures records: the same shape, keys in any order, texts and
// whole numbers equal, and amounts equal up to the last bits a different order
// of additions changes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tallyvane {

inline testing::AssertionResult figuresNear(const nlohmann::json& a, const nlohmann::json& b,
                                            const std::string& path = "") {
    if (a.is_number_float() || b.is_number_float()) {
        if (!a.is_number() || !b.is_number()) return testing::AssertionFailure() << path << ": " << a << " vs " << b;
        const double x = a.get<double>(), y = b.get<double>();
        if (std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)})) return testing::AssertionSuccess();
        return testing::AssertionFailure() << path << ": " << x << " vs " << y;
    }
    if (a.type() != b.type() || a.size() != b.size())
        return testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key)) return testing::AssertionFailure() << path << "." << key << " missing";
            if (auto r = figuresNear(value, b[key], path + "." + key); !r) return r;
        }
    } else if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = figuresNear(a[i], b[i], path + "[" + std::to_string(i) + "]"); !r) return r;
    } else if (a != b) {
        return testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
    }
    return testing::AssertionSuccess();
}

}  // namespace tallyvane
