#pragma once

#include <QString>

#include <iterator>
#include <random>
#include <span>

namespace nv::sample {

/// Chance that is the same on every run and with every standard library.
class Dice {
public:
    /// From 0 to `count` - 1.
    int below(int count) { return static_cast<int>(engine_() % static_cast<unsigned>(count)); }
    int between(int least, int most) { return least + below(most - least + 1); }
    bool percent(int chance) { return below(100) < chance; }

    template <class Choices>
    const auto& oneOf(const Choices& choices) {
        return std::data(choices)[below(static_cast<int>(std::size(choices)))];
    }
    QString oneOf(std::initializer_list<const char*> choices) { return oneOf<decltype(choices)>(choices); }

    /// `count` neighbours among the choices.
    template <class Choice, std::size_t size>
    std::span<const Choice> runOf(const Choice (&choices)[size], int count) {
        return {choices + below(static_cast<int>(size) - count + 1), static_cast<std::size_t>(count)};
    }

    /// `pattern` with a digit in place of each '#'.
    QString digits(QString pattern) {
        for (QChar& character : pattern)
            if (character == '#')
                character = QChar('0' + below(10));
        return pattern;
    }

private:
    std::mt19937 engine_;
};

} // namespace nv::sample
