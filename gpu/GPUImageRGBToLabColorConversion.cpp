/*
 * Chooses between two shaders in prepare(), and the table's texture name records the choice: 0
 * means the search runs and no extra texture is bound.
 */
#include "gpu/GPUImageRGBToLabColorConversion.h"

#include "gpu/GPUImageLabCodeTable.h"

GPUImageRGBToLabColorConversion::GPUImageRGBToLabColorConversion (Method method) : wanted (method) {}

void GPUImageRGBToLabColorConversion::prepare()
{
    table = wanted == Method::tableLookUp ? GPUImageLabCodeTable::texture() : 0;

    if (table == 0)
    {
        initConversion ("GPUImageRGBToLabColorConversion.frag");
        return;
    }

    setProgramName ("GPUImageRGBToLabTableLookup");
    initConversion ("GPUImageRGBToLabTableLookup.frag");
    // Looked up after initConversion, because the location belongs to the program used from then
    // on.
    tableUniform = program->findUniform ("labCodeTable");
}

void GPUImageRGBToLabColorConversion::prepareExtraInputs()
{
    if (table != 0)
        bindTextureToSampler (table, tableTextureUnit, tableUniform);
}
