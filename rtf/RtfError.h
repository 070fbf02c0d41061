#pragma once

#include <QString>

/** @short What went wrong while reading an RTF stream.
 *
 * The reader never stops at the first problem: it keeps everything it could read and reports
 * the first error it met, so a caller can show the text and still warn about the file. */
enum class RtfError {
    None,
    NotRtf, ///< the data does not start with "{\rtf"; nothing was read
    UnexpectedEnd, ///< the input ended inside an open group
    TooDeep, ///< groups nested deeper than the reader's limit; the deeper ones were skipped
    BadHex, ///< a \'hh escape or picture data with invalid or truncated hex digits
    PictureTooLarge, ///< a picture over the size or memory limit was left out
    BadPicture, ///< picture data that could not be decoded was left out
};

/// A short Russian description of the error for messages to the user.
QString rtfErrorText(RtfError error);
