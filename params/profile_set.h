#pragma once

#include <QStringView>

inline constexpr int kProfileCount = 10;

// A set of the ten device profiles, written as ten flags for profiles 0 to 9: '1' for a
// profile in the set, '0' for one that is not.
class ProfileSet
{
public:
    constexpr ProfileSet() = default;
    constexpr explicit ProfileSet(QStringView flags)
    {
        for (int p = 0; p < kProfileCount && p < flags.size(); ++p) {
            if (flags.at(p) == u'1')
                m_bits |= 1u << p;
        }
    }

    static constexpr ProfileSet all() { return ProfileSet(u"1111111111"); }

    // A profile outside 0 to 9 is in no set.
    constexpr bool contains(int profile) const
    {
        return profile >= 0 && profile < kProfileCount && (m_bits >> profile) & 1u;
    }
    constexpr bool isEmpty() const { return m_bits == 0; }

    friend constexpr bool operator==(ProfileSet, ProfileSet) = default;

private:
    unsigned m_bits = 0;
};
