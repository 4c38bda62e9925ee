/*
 * Joins the known parts of a problem into one line, so a problem with neither row nor column reads
 * "file: message".
 */
#include "tools/content/ContentProblem.h"

std::string ContentProblem::ToString() const {
    std::string text = file;
    if (row) text += ": row " + std::to_string(*row) + " (line " + std::to_string(*row + 1) + ")";
    if (column) {
        text += (row ? ", column " : ": column ") + std::to_string(*column);
        if (!columnName.empty()) text += " (" + columnName + ")";
    }
    return text + ": " + message;
}
