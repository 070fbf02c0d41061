#pragma once
// @short The viewer's stored bookmarks in book.ini: favourites 1 to 9 and the auto-bookmark 10.
//
// One section per bookmark, named by its number, with the keys PATH, POS and DATE. A
// section exists only once its bookmark was saved; erasing removes the whole section.
// Every call reads the file anew, so the file is the one place the bookmarks live.

#include <QDateTime>
#include <QString>

struct BookmarkEntry
{
    QString path; // empty: no bookmark
    int pos = 0; // never negative
    QString date; // "No Date" when the key is missing

    bool isSet() const { return !path.isEmpty(); }
};

class Bookmarks
{
public:
    static constexpr const char *kFileName = "book.ini";
    static constexpr int kFavourites = 9;
    static constexpr int kAuto = 10;

    explicit Bookmarks(const QString &programDir);
    QString filePath() const { return m_path; }

    BookmarkEntry read(int n) const;
    bool write(int n, const QString &path, int pos, const QDateTime &when, QString *error = nullptr) const;
    bool erase(int n, QString *error = nullptr) const;

    // The question before saving favourite n for the file currentPath: with a warning when
    // the section already names a file that exists, and a note when it is this very file.
    QString saveQuestion(int n, const QString &currentPath) const;
    // The question before restoring (or, for favourites, erasing) bookmark n.
    static QString restoreQuestion(int n, const BookmarkEntry &e, bool erase, bool fileMissing);
    // All ten bookmarks as one text for an information box.
    QString infoText() const;

    // Copying a quote: the bookmark data put after the selected text.
    static QString quoteData(const QString &path, int pos, const QDateTime &when);
    static QString quoteQuestion(int selectionLength, const QString &data);

private:
    QString m_path;
};
