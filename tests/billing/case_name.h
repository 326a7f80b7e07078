#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tarvelo::billing::test {

// A parameterised case's `nome` as a test name.
struct NomeDoCaso {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.nome;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

} // namespace tarvelo::billing::test
