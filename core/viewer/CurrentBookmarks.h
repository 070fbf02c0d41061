#pragma once
// @short The viewer's five current bookmarks: caret positions kept for one run only.

#include <array>
#include <QString>

class CurrentBookmarks
{
public:
    static constexpr int kCount = 5;

    // n is 1..kCount throughout; -1 means unset.
    int position(int n) const { return m_pos.at(n - 1); }
    bool isSet(int n) const { return position(n) >= 0; }
    void set(int n, int pos) { m_pos.at(n - 1) = qMax(0, pos); }
    void clear() { m_pos.fill(-1); }

    // "<не задана>" while unset, else "2:  pos. 1350".
    QString caption(int n) const;

private:
    std::array<int, kCount> m_pos{-1, -1, -1, -1, -1};
};
