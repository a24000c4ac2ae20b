/*
 * Keeps a built navigation mesh in file storage, so that the same source and settings need not be
 * built again. LoadOrBuild hashes the inputs into a key, looks for the file named after it and
 * returns its mesh if Deserialize accepts it; otherwise it builds, writes the result through
 * Serialize and removes files of other keys. Serialize and Deserialize must agree on the order and
 * type of every field. Exceptions from storage are logged and cost only the reuse: the result is
 * null only when the build itself fails.
 */
#include "engine/navigation/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/platform/IFileStorage.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <cstdio>
#include <cstring>
#include <exception>

namespace Engine {
namespace {

constexpr char kMagic[4] = {'L', 'K', 'N', 'M'};
// Raised whenever the file layout or the way meshes are built changes, so old files are not used.
constexpr std::uint32_t kFormatVersion = 1;
// LoadOrBuild also recognises older cache files by this prefix and suffix, so files named
// differently are left alone.
constexpr const char* kFilePrefix = "cache/navmesh-";
constexpr const char* kFileSuffix = ".bin";

// The standard 64-bit FNV-1a parameters.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Takes the running hash, so calls can be chained: hashing two pieces in turn equals hashing them
// joined.
std::uint64_t Fnv1a(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * kFnvPrime;
    }
    return hash;
}

// Hashes the value's bytes in memory, so T must have no padding. Values that compare equal but
// differ in bytes, such as 0.0f and -0.0f, give different keys.
template <typename T> std::uint64_t HashValue(std::uint64_t hash, const T& value) {
    return Fnv1a(hash, &value, sizeof(value));
}

std::uint64_t HashBox(std::uint64_t hash, const glm::vec3& position, const glm::vec3& size, float yaw) {
    hash = HashValue(hash, position);
    hash = HashValue(hash, size);
    return HashValue(hash, yaw);
}

// Appends values as their raw bytes, in the machine's byte order and without gaps; Reader takes
// them back the same way.
class Writer {
public:
    explicit Writer(std::size_t capacity) { bytes_.reserve(capacity); }
    template <typename T> void Put(const T& value) { PutBytes(&value, sizeof(value)); }
    void PutBytes(const void* data, std::size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    std::string Take() { return std::move(bytes_); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Only views the data, which must outlive it. A failed read leaves both the output and the offset
// as they were.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    template <typename T> bool Get(T& value) { return GetBytes(&value, sizeof(value)); }
    bool GetBytes(void* out, std::size_t size) {
        // The offset never passes the end, so this subtraction cannot wrap, whereas adding a huge
        // size to the offset could.
        if (data_.size() - offset_ < size) {
            return false;
        }
        std::memcpy(out, data_.data() + offset_, size);
        offset_ += size;
        return true;
    }
    std::size_t Offset() const { return offset_; }

private:
    std::string_view data_;
    std::size_t offset_ = 0;
};

} // namespace

std::uint64_t NavMeshCache::Key(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    // Starting from the version gives every file a new name when it is raised.
    std::uint64_t hash = HashValue(kFnvOffset, kFormatVersion);
    hash = HashValue(hash, settings.agentRadius);
    hash = HashValue(hash, settings.agentHeight);
    hash = HashValue(hash, settings.agentMaxClimb);
    hash = HashValue(hash, settings.cellSize);
    hash = HashValue(hash, settings.cellHeight);
    hash = HashValue(hash, settings.minRegionArea);
    // The counts mark where each list ends. Without them one floor and one obstacle would hash
    // like two floors with the same boxes. The order of boxes within a list counts too.
    hash = HashValue(hash, static_cast<std::uint64_t>(source.floors.size()));
    for (const WalkableArea& floor : source.floors) {
        hash = HashBox(hash, floor.position, floor.size, floor.yawDegrees);
    }
    hash = HashValue(hash, static_cast<std::uint64_t>(source.obstacles.size()));
    for (const Obstacle& obstacle : source.obstacles) {
        hash = HashBox(hash, obstacle.position, obstacle.size, obstacle.yawDegrees);
    }
    return hash;
}

std::string NavMeshCache::FileName(std::uint64_t key) {
    // Sixteen digits and the terminator. Key 255 gives "cache/navmesh-00000000000000ff.bin".
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(key));
    return std::string(kFilePrefix) + hex + kFileSuffix;
}

std::string NavMeshCache::Serialize(const NavMesh& mesh, std::uint64_t key) {
    const dtNavMesh& detour = mesh.Detour();
    // NavMeshBuilder makes a single tile, which Detour keeps in slot 0. A mesh without one is
    // written with size 0, which Deserialize refuses.
    const dtMeshTile* tile = detour.getTile(0);
    const auto tileSize = static_cast<std::uint32_t>(tile && tile->header ? tile->dataSize : 0);
    // The fixed fields and the checksum take 80 bytes, so the buffer does not have to grow.
    Writer out(128 + tileSize);
    out.PutBytes(kMagic, sizeof(kMagic));
    out.Put(kFormatVersion);
    out.Put(key);
    const NavMeshBuildSettings& s = mesh.Settings();
    out.Put(s.agentRadius);
    out.Put(s.agentHeight);
    out.Put(s.agentMaxClimb);
    out.Put(s.cellSize);
    out.Put(s.cellHeight);
    out.Put(s.minRegionArea);
    out.Put(mesh.BoundsMin());
    out.Put(mesh.BoundsMax());
    out.Put(static_cast<std::int32_t>(mesh.PolygonCount()));
    out.Put(tileSize);
    if (tileSize > 0) {
        out.PutBytes(tile->data, tileSize);
    }
    // Covers everything written so far; the hash is computed before Put appends it.
    out.Put(Fnv1a(kFnvOffset, out.Bytes().data(), out.Bytes().size()));
    return out.Take();
}

// Returns null with problem set to a phrase for LoadOrBuild's warning. The checks run from the
// file's identity to its length and checksum, and the tile reaches Detour only after all of them
// pass.
std::shared_ptr<NavMesh> NavMeshCache::Deserialize(std::string_view data, std::uint64_t key,
                                                   std::string& problem) {
    Reader in(data);
    char magic[4];
    std::uint32_t version = 0;
    std::uint64_t fileKey = 0;
    NavMeshBuildSettings s;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    std::int32_t polygons = 0;
    std::uint32_t tileSize = 0;
    if (!in.GetBytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(magic)) != 0) {
        problem = "not a navigation mesh cache file";
        return nullptr;
    }
    if (!in.Get(version) || version != kFormatVersion) {
        problem = "written by another version of the cache";
        return nullptr;
    }
    if (!in.Get(fileKey) || fileKey != key) {
        problem = "built from other content than its name says";
        return nullptr;
    }
    // The chain reads the fields in the order Serialize wrote them and stops at the first that is
    // missing. The tile size is compared with the bytes left before anything is allocated from it.
    if (!in.Get(s.agentRadius) || !in.Get(s.agentHeight) || !in.Get(s.agentMaxClimb) || !in.Get(s.cellSize) ||
        !in.Get(s.cellHeight) || !in.Get(s.minRegionArea) || !in.Get(boundsMin) || !in.Get(boundsMax) ||
        !in.Get(polygons) || !in.Get(tileSize) || tileSize == 0 || data.size() - in.Offset() < tileSize) {
        problem = "cut short";
        return nullptr;
    }
    const std::size_t tileOffset = in.Offset();
    const std::size_t end = tileOffset + tileSize;
    std::uint64_t checksum = 0;
    // Extra bytes are refused as well as missing ones: 72 bytes of fields and a 1000-byte tile
    // need a file of exactly 1080.
    if (data.size() != end + sizeof(checksum)) {
        problem = "of the wrong length";
        return nullptr;
    }
    // Copied out because the checksum may lie at an unaligned address.
    std::memcpy(&checksum, data.data() + end, sizeof(checksum));
    if (checksum != Fnv1a(kFnvOffset, data.data(), end)) {
        problem = "damaged (its checksum does not match)";
        return nullptr;
    }
    // Detour frees the tile with dtFree and writes links into it, so it needs its own copy from
    // dtAlloc rather than a pointer into data.
    auto* tile = static_cast<unsigned char*>(dtAlloc(tileSize, DT_ALLOC_PERM));
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!tile || !mesh) {
        // Either may be null here; both functions accept that.
        dtFree(tile);
        dtFreeNavMesh(mesh);
        problem = "too large to load";
        return nullptr;
    }
    std::memcpy(tile, data.data() + tileOffset, tileSize);
    if (dtStatusFailed(mesh->init(tile, static_cast<int>(tileSize), DT_TILE_FREE_DATA))) {
        // A failed init does not take the tile over, so it is freed apart from the mesh.
        dtFree(tile);
        dtFreeNavMesh(mesh);
        problem = "holds a tile Detour does not accept";
        return nullptr;
    }
    return std::make_shared<NavMesh>(mesh, s, boundsMin, boundsMax, polygons);
}

std::shared_ptr<NavMesh> NavMeshCache::LoadOrBuild(IFileStorage& storage, const NavMeshSource& source,
                                                   const NavMeshBuildSettings& settings) {
    const std::uint64_t key = Key(source, settings);
    const std::string name = FileName(key);
    // An exception in here falls through to the build, as a rejected file does.
    try {
        if (storage.Exists(name)) {
            std::string problem;
            auto kept = Deserialize(storage.Read(name, kMaxFileBytes), key, problem);
            if (kept) {
                return kept;
            }
            LogWarning("Navigation: the kept navigation mesh " + storage.Describe(name) + " is " + problem +
                       "; building it again");
        }
    } catch (const std::exception& e) {
        LogWarning(std::string("Navigation: the kept navigation mesh could not be read (") + e.what() +
                   "); building it again");
    }
    auto mesh = NavMeshBuilder::Build(source, settings);
    if (!mesh) {
        return nullptr;
    }
    try {
        // Older files go only after the new one is written; if Replace throws, they stay. One mesh
        // is kept at a time, so building for another source drops this one's file.
        storage.Replace(name, Serialize(*mesh, key));
        for (const std::string& other : storage.List()) {
            // A search from position 0 that returns 0 means "starts with". The length test keeps
            // the subtraction below from wrapping on short names.
            if (other != name && other.rfind(kFilePrefix, 0) == 0 &&
                other.size() > std::strlen(kFileSuffix) &&
                other.compare(other.size() - std::strlen(kFileSuffix), std::string::npos, kFileSuffix) == 0) {
                storage.Remove(other);
            }
        }
    } catch (const std::exception& e) {
        LogWarning(std::string("Navigation: the navigation mesh could not be kept (") + e.what() + ")");
    }
    return mesh;
}

} // namespace Engine
