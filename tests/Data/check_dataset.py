"""Checks a recorded robot dataset with pyarrow, a reader independent of the recorder.

Usage: check_dataset.py <session folder> <data rate in Hz> <rows of episode 0>,<rows of episode 1>,...
Each episode is expected in its own file data/chunk-000/file-<episode>.parquet. Prints "OK" and
exits 0 when every check holds; prints the first failed check and exits 1 otherwise.
"""
import sys

import pyarrow.parquet as pq

NAMES = ["index", "robot_id", "timestamp", "episode_index", "frame_index", "task_index", "frame_flags", "action", "observation.state"]


def check(session, hz, lengths):
    next_index = 0
    for episode, length in enumerate(lengths):
        path = f"{session}/data/chunk-000/file-{episode:03d}.parquet"
        table_file = pq.ParquetFile(path)
        schema = table_file.schema_arrow
        if schema.names != NAMES:
            return f"{path}: columns {schema.names}"
        types = [str(field.type) for field in schema]
        expected_types = ["int64", "int64", "double", "int64", "int64", "int64", "uint8",
                          "fixed_size_list<element: double>[5]", "fixed_size_list<element: double>[5]"]
        if types != expected_types:
            return f"{path}: types {types}"
        groups = [table_file.metadata.row_group(i).num_rows for i in range(table_file.metadata.num_row_groups)]
        expected_groups = [50] * (length // 50) + ([length % 50] if length % 50 else [])
        if groups != expected_groups:
            return f"{path}: row groups {groups}, expected {expected_groups}"
        rows = table_file.read().to_pydict()
        if rows["index"] != list(range(next_index, next_index + length)):
            return f"{path}: index {rows['index'][:3]}... not contiguous from {next_index}"
        next_index += length
        if set(rows["episode_index"]) != {episode}:
            return f"{path}: episode_index {set(rows['episode_index'])}"
        if rows["frame_index"] != list(range(length)):
            return f"{path}: frame_index {rows['frame_index'][:3]}... not 0, 1, 2, ..."
        for frame, stamp in enumerate(rows["timestamp"]):
            if abs(stamp - frame / hz) > 1e-9:
                return f"{path}: timestamp {stamp} at frame {frame}, expected {frame / hz}"
        if any(len(action) != 5 or len(state) != 5 for action, state in zip(rows["action"], rows["observation.state"])):
            return f"{path}: a row without 5 action and 5 observation values"
    return None


if __name__ == "__main__":
    failure = check(sys.argv[1], float(sys.argv[2]), [int(n) for n in sys.argv[3].split(",")])
    print(failure if failure else "OK")
    sys.exit(1 if failure else 0)
