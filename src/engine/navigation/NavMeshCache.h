// NavMeshCache: keeps built navigation meshes in the player's file storage, so a scene whose floors,
// obstacles and build settings did not change starts without building its mesh again.
//
// A kept mesh lives in "cache/navmesh-<key>.bin", where the key is a 64-bit hash (16 hex digits) of
// everything the mesh is built from: every floor and obstacle, in order, the build settings and the
// version of the cache format. Changed content gives another key, so another file; when a mesh is
// kept, the files of other keys are removed.
//
// The file: "LKNM", the format version, the key, the settings, the mesh bounds, the polygon count,
// the size of the Detour tile and the tile itself, then an FNV-1a hash of everything before it. A
// file that is missing is built and written; one that cannot be read, is damaged or does not match
// its key is rebuilt and replaced with a warning naming it. A failure to write the cache is a
// warning too: the mesh built is used all the same.
#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class IFileStorage;

class NavMeshCache {
public:
    // The largest cache file read back (a single tile of a large market is a few hundred KB).
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    static std::uint64_t Key(const NavMeshSource& source, const NavMeshBuildSettings& settings);
    static std::string FileName(std::uint64_t key);

    // The bytes of the cache file for mesh, built from what gives key.
    static std::string Serialize(const NavMesh& mesh, std::uint64_t key);
    // The mesh in data; null, with the reason in problem, when data is not a whole cache file for key.
    static std::shared_ptr<NavMesh> Deserialize(std::string_view data, std::uint64_t key,
                                                std::string& problem);

    // The kept mesh for source and settings, else a mesh built now and kept; null when the build fails.
    static std::shared_ptr<NavMesh> LoadOrBuild(IFileStorage& storage, const NavMeshSource& source,
                                                const NavMeshBuildSettings& settings);
};

} // namespace Engine
