#pragma once

#include <QString>

// Checks a Paradox table file against its own header before pxlib reads it: pxlib trusts every number there, reads
// past a file cut inside its header, sizes its buffers by whatever field count it finds and follows a block chain
// that loops for ever. Raises EParadoxError naming the file and what does not fit: the file shorter than its header
// or its blocks, an unknown file kind or version, a field count, type or width the record cannot hold, a row count
// or block chain that disagrees with the blocks.
void CheckParadoxHeader(const QString& fileName);
