"""condotto.sweep across the workers of a local Dask cluster (loopback only)."""

import os
import signal
import unittest

import condotto

try:
    from distributed import Client, Event, LocalCluster, Variable
except ImportError:  # python3-distributed not installed
    Client = None

CASES = [dict(length_mm=l, x1_mm=50, x2_mm=200, pressure_atm=p) for l in (300, 450) for p in (1.5, 2.5, 4.0)]
CASES.append(dict(length_mm=300, x2_mm=800))  # refused: its row keeps the error


def hold_first_batch(index):
    """Runs on the worker before each batch: the first batch says where it
    runs, that it has started, and waits for the test to go on."""
    if index == 0:
        Variable("condotto-pid").set(os.getpid())
        Event("condotto-started").set()
        Event("condotto-go-on").wait(60)


@unittest.skipIf(Client is None, "dask.distributed manca")
class DaskSweepTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                   dashboard_address=None, silence_logs=40)
        cls.client = Client(cls.cluster)
        cls.local = condotto.sweep(CASES)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()

    def test_the_cluster_gives_the_local_rows_bit_for_bit(self):
        self.assertEqual(len(self.local), len(CASES))
        self.assertIn("secondo sensore", self.local[-1]["error"])
        for batch_size in (1, 3, None):
            rows = condotto.sweep(CASES, client=self.client, batch_size=batch_size)
            self.assertEqual(rows, self.local, batch_size)
        with_arrays = condotto.sweep(CASES[-2:], client=self.client, arrays=True)
        self.assertEqual([r.summary for r in with_arrays], self.local[-2:])
        self.assertEqual([r.status for r in with_arrays], [0, -1])  # one type, the refused case too
        # The progress counts each batch as it ends, the refused case as failed.
        calls = []
        condotto.sweep(CASES, client=self.client, batch_size=3, progress=lambda *a: calls.append(a))
        self.assertEqual(calls[0], (0, len(CASES), 0))
        self.assertEqual(sorted(c[0] for c in calls[1:]), [3, 6, 7])
        self.assertEqual(calls[-1], (len(CASES), len(CASES), 1))
        self.assertEqual(with_arrays[0].fields["p"].shape, (2500, 15))  # 450 mm

    def test_a_worker_killed_during_the_sweep_still_gives_all_rows(self):
        from concurrent.futures import ThreadPoolExecutor
        started, go_on = Event("condotto-started", client=self.client), Event("condotto-go-on", client=self.client)
        with ThreadPoolExecutor(1) as pool:
            rows = pool.submit(condotto.sweep, CASES, client=self.client, batch_size=2,
                               on_batch_start=hold_first_batch)
            self.assertTrue(started.wait(30))
            pid = Variable("condotto-pid", client=self.client).get(timeout=10)
            os.kill(pid, signal.SIGKILL)
            go_on.set()
            self.assertEqual(rows.result(timeout=120), self.local)
        self.assertNotIn(pid, self.client.run(os.getpid).values())  # that worker is gone


if __name__ == "__main__":
    unittest.main()
