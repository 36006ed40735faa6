/*
 * Fills a table of longest common subsequence lengths from the ends of both lists, then walks it
 * from the starts to emit the edits. Time and memory grow with the product of the two lengths.
 */
#include "backup/line_diff.h"

#include <vector>

QStringList lineDiff(const QStringList &from, const QStringList &to)
{
    const std::size_t n = std::size_t(from.size());
    const std::size_t m = std::size_t(to.size());
    // common[i][j]: length of the longest common subsequence of from[i..] and to[j..].
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i][j] = from.at(qsizetype(i)) == to.at(qsizetype(j))
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    QStringList diff;
    QStringList removed;
    QStringList added;
    // Runs at each match and once after the loop, so a run's removals precede its additions.
    auto flush = [&] {
        diff += removed;
        diff += added;
        removed.clear();
        added.clear();
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && from.at(qsizetype(i)) == to.at(qsizetype(j))) {
            flush();
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            // A tie removes first: from A, B to B, A gives "- A", "+ A" around the kept B. Testing
            // j == m first keeps j + 1 inside the table.
            removed.append(QStringLiteral("- ") + from.at(qsizetype(i++)));
        } else {
            added.append(QStringLiteral("+ ") + to.at(qsizetype(j++)));
        }
    }
    flush();
    return diff;
}
