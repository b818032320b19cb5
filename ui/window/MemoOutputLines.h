#pragma once

#include "text/LineStore.h"
#include "text/OutputLines.h"

#include <QMetaObject>

#include <memory>
#include <optional>

class MemoBox;
class QAbstractUndoItem;
class QTextDocument;
class QTextCursor;

// The output box seen as the core's output lines: a line is a paragraph of
// its document, also where the box shows it wrapped.
//
// Reading a paragraph's text costs a few tree look-ups, far too slow to
// walk 100,000 of them per press of a button. The lines are therefore
// read from a mirror of the paragraphs in memory, which each change of the
// document keeps current by copying only the paragraphs it touched
// (windowbench's "ELÔZÔ press" and "KÉSZ" rows, at 1,000,000 lines).
class MemoOutputLines final : public glyph::OutputLines {
public:
    explicit MemoOutputLines(MemoBox& memo);
    ~MemoOutputLines() override;
    MemoOutputLines(const MemoOutputLines&) = delete;
    MemoOutputLines& operator=(const MemoOutputLines&) = delete;

    int Count() const override;
    std::string Line(int index) const override;
    std::string_view LineView(int index, std::string& scratch) const override;
    void Append(std::string_view line) override;
    // Each one edit of the document, which one undo takes back whole.
    void AppendLines(const std::vector<std::string>& lines) override;
    void ReplaceLines(int first, int removed, const std::vector<std::string>& lines) override;
    void ReplaceEach(const std::vector<glyph::BlockEdit>& edits) override;
    // Puts step into the box's history with the next edit made here, so
    // that one undo takes back both, and one redo makes both again.
    void WithNextEdit(std::unique_ptr<QAbstractUndoItem> step);

    int FindBefore(std::string_view needle, int before) const override;
    int FindAfter(std::string_view needle, int after) const override;
    void FindEach(std::string_view needle, int after, const LineFound& found) const override;

    // Past this many paragraphs changed at once, the mirror is made anew
    // from the whole text, which costs less per paragraph.
    static constexpr int RebuildAbove = 4096;
    // The UTF-16 units a rebuild converts at a time, up to the end of the
    // paragraph where they end.
    static constexpr qsizetype SliceLength = qsizetype{256} * 1024;

private:
    // What putting lines into the document found of them.
    struct PutLines {
        // Whether the document holds every line exactly as it is given.
        bool kept = true;
        // The UTF-16 length of the longest line.
        qsizetype longest = 0;
    };

    void PutAlongside(QTextDocument& document);

    // The lines of where, from its first on, replaced by lines; where.added
    // is not read.
    PutLines Replace(QTextCursor& cursor, glyph::LinesChange where, const std::vector<std::string>& lines);
    static PutLines InsertLines(QTextCursor& cursor, const std::vector<std::string>& lines);
    void Follow(int position, int charsAdded);
    void Rebuild();

    MemoBox& m_memo;
    glyph::LineStore m_mirror;
    // The lines ReplaceLines is putting in from paragraph first on, while it
    // does: the mirror takes them as they are rather than reading back the
    // tens of thousands of paragraphs an import puts in.
    struct Given {
        int first = 0;
        const std::vector<std::string>* lines = nullptr;
    };
    std::optional<Given> m_given;
    // What the next edit puts into the history beside its own.
    std::unique_ptr<QAbstractUndoItem> m_alongside;
    QMetaObject::Connection m_edits;
};
