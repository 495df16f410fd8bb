// Reading a result file with the fixed-layout mesh lines and with the token
// scanner only, and checking that both give the same: every record and the
// status after it bit for bit, or the same IoError message.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/errors.h"
#include "run/result_reader.h"

namespace readboth {

// Every record up to the end of the file, the cut one or the error included.
struct Outcome {
    std::vector<ResultRecord> records;  // the complete ones
    ReadStatus last = ReadStatus::end;  // after them (meaningless with an error)
    ResultRecord lastRecord;            // what next() left when it returned last
    std::string error;                  // the IoError's message; empty without one
};

inline Outcome readWith(const std::string& path, bool waveTravel, ReadPath readPath) {
    Outcome o;
    try {
        ResultReader reader(path, waveTravel, readPath);
        while ((o.last = reader.next(o.lastRecord)) == ReadStatus::record) o.records.push_back(o.lastRecord);
    } catch (const IoError& e) {
        o.error = e.what();
    }
    return o;
}

inline bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

inline void expectSameRecord(const ResultRecord& a, const ResultRecord& b, std::size_t index) {
    SCOPED_TRACE("record " + std::to_string(index + 1));
    EXPECT_EQ(a.hasTimeLine, b.hasTimeLine);
    EXPECT_TRUE(same(a.time, b.time) && same(a.plenumPressure, b.plenumPressure) &&
                same(a.plenumTemperature, b.plenumTemperature) && same(a.sensor1, b.sensor1) &&
                same(a.sensor2, b.sensor2));
    EXPECT_EQ(a.nMesh, b.nMesh);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        const MeshSample& x = a.meshes[i];
        const MeshSample& y = b.meshes[i];
        EXPECT_TRUE(same(x.left, y.left) && same(x.pLeft, y.pLeft) && same(x.right, y.right) &&
                    same(x.pRight, y.pRight) && same(x.waveTravel, y.waveTravel))
            << "mesh line " << i + 1;
    }
}

// Reads path both ways, with and without the waveTravel column, expects the
// same outcome and returns the fixed-layout one (with waveTravel as asked).
inline Outcome readBoth(const std::string& path, bool waveTravel = false) {
    Outcome result;
    for (const bool wave : {false, true}) {
        SCOPED_TRACE(wave ? "with waveTravel" : "without waveTravel");
        Outcome fixed = readWith(path, wave, ReadPath::fixedLayout);
        const Outcome general = readWith(path, wave, ReadPath::generalOnly);
        EXPECT_EQ(fixed.error, general.error);
        EXPECT_EQ(fixed.records.size(), general.records.size());
        if (fixed.error.empty() && general.error.empty()) {
            EXPECT_EQ(fixed.last, general.last);
            expectSameRecord(fixed.lastRecord, general.lastRecord, fixed.records.size());
        }
        for (std::size_t k = 0; k < fixed.records.size() && k < general.records.size(); ++k)
            expectSameRecord(fixed.records[k], general.records[k], k);
        if (wave == waveTravel) result = std::move(fixed);
    }
    return result;
}

} // namespace readboth
