// The stored options that could not be read, told once however many formats share each of them.
#pragma once

#include "setup/CConvOpDlg.h"
#include "util/OutputFormat.h"

class UnreadableOptions
{
public:
    void mvAdd(OutputFormat format, const std::vector<CConvOpDlg::UnreadOption>& options);

    // Nothing when every option could be read.
    void mvTell(Window owner) const;

private:
    struct Entry
    {
        CConvOpDlg::UnreadOption moOption;
        std::vector<OutputFormat> moFormats;
    };

    std::vector<Entry> moEntries; // in the order in which they were met
};
