/*
 * Fills every text slot of a transfer record with the host's text for that slot's key; a null
 * record is ignored.
 */
#include "file_download_thread_data.h"
#include "plugin.h"

void Plugin::initializeThreadDataTexts(FileDownloadThreadData* data)
{
    if (!data)
        return;
    for (int i = 0; i < FileDownloadThreadData::textCount; ++i)
        data->text(i) = get_text(FileDownloadThreadData::textKeys[i]);
}
