-- Car loans on sold vehicles: the loan contracts and their repayment schedules, and the sales side they
-- are drawn from (customers, stock, sales, sold vehicles and its code lists), which is set-up data here.
--
-- tb_xs_ajblb: one loan contract per loan code fds_ajbm ("AJ-" + yymmdd + "-" + operator id + sequence).
CREATE TABLE tb_xs_ajblb (
    id int IDENTITY NOT NULL PRIMARY KEY,
    fds_ajbm varchar(100) NULL,
    fds_ajbh varchar(15) NULL,
    fds_xsdjh varchar(15) NULL,
    fds_khbm varchar(10) NULL,
    fds_clbm varchar(17) NULL,
    fds_jzdz varchar(50) NULL,
    fds_hkszd varchar(50) NULL,
    fds_szpcs varchar(30) NULL,
    fds_gzdw varchar(50) NULL,
    fds_zwbm varchar(6) NULL,
    fds_dwdz varchar(50) NULL,
    fds_dwdh varchar(30) NULL,
    fdn_ysr decimal(18,2) NULL,
    fdn_jtysr decimal(18,2) NULL,
    fdn_jtrks int NULL,
    fdn_ysrrks int NULL,
    fds_dbrxm varchar(30) NULL,
    fds_dbsfzh varchar(30) NULL,
    fdn_dbrdh varchar(30) NULL,
    fdn_dbysr decimal(18,2) NULL,
    fds_dbgx varchar(20) NULL,
    fdn_dkje decimal(18,2) NULL,
    fdn_dkyh varchar(255) NULL,
    fdn_dknx int NULL,
    fdn_dkqs int NULL,
    fds_hkfs varchar(16) NULL,
    fdn_ajll decimal(18,3) NULL,
    fdn_ygk decimal(18,2) NULL,
    fdn_hklx decimal(18,2) NULL,
    fdn_hkze decimal(18,2) NULL,
    fdd_sbrq datetime NULL,
    fdn_hkrq datetime NULL,
    fds_bxgs varchar(255) NULL,
    fdn_bfje decimal(18,2) NULL,
    fds_dyfdz varchar(50) NULL,
    fdn_fcjg varchar(20) NULL,
    fds_tyw varchar(30) NULL,
    fdn_fcmj decimal(18,3) NULL,
    fds_dyhth varchar(30) NULL,
    fdn_dbf decimal(18,2) NULL,
    fds_bz varchar(50) NULL,
    fdb_scbs int NULL,
    fds_czybm varchar(255) NULL,
    fds_ywdbm varchar(255) NULL,
    购车人 varchar(50) NULL,
    购车人身份证号 varchar(50) NULL,
    出生日期 datetime NULL,
    性别 varchar(10) NULL,
    学历 varchar(50) NULL,
    婚否 varchar(10) NULL,
    联系电话 varchar(50) NULL,
    手机 varchar(50) NULL,
    购车日期 datetime NULL,
    销售员 varchar(50) NULL,
    购车用途 varchar(50) NULL,
    车型 varchar(50) NULL,
    颜色 varchar(50) NULL,
    底盘号 varchar(50) NULL,
    发动机号 varchar(50) NULL,
    发票号 varchar(50) NULL,
    发票日期 datetime NULL,
    销售价格 decimal(18,2) NULL,
    购车合同号 varchar(50) NULL,
    首期金额 decimal(18,0) NULL,
    bz_zuofei int NULL DEFAULT 0
);

-- One contract per loan code: the schedule finds its contract by it.
CREATE UNIQUE INDEX ux_ajblb_ajbm ON tb_xs_ajblb (fds_ajbm);

-- tb_xs_ajhkb: the repayment schedule, one row per instalment; fds_hkbm is the loan code followed by the
-- instalment number. The operator column takes the session's user name.
CREATE TABLE tb_xs_ajhkb (
    id int IDENTITY NOT NULL PRIMARY KEY,
    fds_hkbm varchar(255) NULL,
    fds_ajbm varchar(255) NULL,
    fds_ajqs varchar(10) NULL,
    fds_yjrq datetime NULL,
    fdn_yjbj decimal(18,3) NULL,
    fdn_yjlx decimal(18,3) NULL,
    fdn_yjje decimal(18,2) NULL,
    fdb_sfjk int NULL,
    fdd_jksj datetime NULL,
    fds_jbr varchar(20) NULL,
    fds_pjh varchar(20) NULL,
    fds_bz varchar(50) NULL,
    fdb_scbs int NULL,
    fds_czybm varchar(10) NULL,
    fds_ywdbm varchar(3) NULL,
    合同编号 varchar(50) NULL,
    客户名称 varchar(50) NULL,
    手机号码 varchar(50) NULL
);

CREATE INDEX ix_ajhkb_ajbm ON tb_xs_ajhkb (fds_ajbm);
CREATE INDEX ix_ajhkb_yjrq ON tb_xs_ajhkb (fds_yjrq);

-- tb_kh_khzlb: customers of the sales side.
CREATE TABLE tb_kh_khzlb (
    fds_khbm varchar(10) NOT NULL PRIMARY KEY,
    fds_khmc varchar(50) NULL,
    fds_zjh varchar(20) NULL,
    fdd_csrq datetime NULL,
    fds_khxb varchar(4) NULL,
    fds_xlbm varchar(6) NULL,
    fds_hf varchar(6) NULL,
    fds_lxdh varchar(60) NULL,
    fds_sjhm varchar(30) NULL
);

-- tb_cl_clkcb: vehicles in stock.
CREATE TABLE tb_cl_clkcb (
    fds_clbm varchar(17) NOT NULL PRIMARY KEY,
    fds_cxbm varchar(8) NULL,
    fds_clys varchar(6) NULL,
    fds_dph varchar(30) NULL,
    fds_fdjh varchar(30) NULL
);

-- tb_xs_xsjlb: sales records, linked to their vehicle and customer; fds_xsdjh is also the sale number of
-- the sold vehicle in Car_SALE_OutStore.
CREATE TABLE tb_xs_xsjlb (
    fds_xsdjh varchar(15) NOT NULL PRIMARY KEY,
    fdd_xsrq datetime NULL,
    fds_ywy varchar(8) NULL,
    fds_clyt varchar(6) NULL,
    fds_fph varchar(20) NULL,
    fdd_fprq datetime NULL,
    fdn_clsj decimal(18,2) NULL,
    fds_djbh varchar(15) NULL,
    fdn_yfje decimal(18,2) NULL,
    fds_clbm varchar(17) NULL,
    fds_khbm varchar(10) NULL
);

-- Car_SALE_OutStore: vehicles sold out of stock.
CREATE TABLE Car_SALE_OutStore (
    销售单号 varchar(255) NOT NULL PRIMARY KEY,
    销售日期 datetime NULL,
    出车仓库 varchar(50) NULL,
    车辆流向 varchar(50) NULL,
    车辆用途 varchar(50) NULL,
    车型代码 varchar(50) NULL,
    车辆类型 varchar(50) NULL,
    产地 varchar(50) NULL,
    厂牌型号 varchar(50) NULL,
    车身颜色 varchar(50) NULL,
    底盘号 varchar(50) NULL,
    发动机号 varchar(50) NULL,
    合格证号 varchar(50) NULL,
    进口证号 varchar(50) NULL,
    商检单号 varchar(50) NULL,
    提单号 varchar(50) NULL,
    自编号 varchar(50) NULL,
    行驶里程 varchar(50) NULL,
    出厂时间 varchar(50) NULL,
    钥匙号 varchar(50) NULL,
    代办金额 decimal(18,0) NULL,
    车辆售价 decimal(18,0) NULL,
    成交金额 decimal(18,0) NULL,
    业务员 varchar(255) NULL
);

-- tb_gy_xtcsb: the parameter table; due dates are computed "from" its one row.
CREATE TABLE tb_gy_xtcsb (
    id int NOT NULL PRIMARY KEY
);

-- The code lists of the contract form: tb_gy_sjzd the dictionary (fds_zdbm the list, fds_bm the code:
-- positions, education, uses), tb_rs_rsdab the staff, tb_cl_cxb the vehicle models.
CREATE TABLE tb_gy_sjzd (
    fds_zdbm varchar(6) NOT NULL,
    fds_bm varchar(6) NOT NULL,
    fds_sjmc varchar(50) NULL,
    fdb_scbs int NULL,
    PRIMARY KEY (fds_zdbm, fds_bm)
);

CREATE TABLE tb_rs_rsdab (
    fds_ygbm varchar(8) NOT NULL PRIMARY KEY,
    fds_ygxm varchar(50) NULL
);

CREATE TABLE tb_cl_cxb (
    fds_cxbm varchar(8) NOT NULL PRIMARY KEY,
    fds_cxmc varchar(50) NULL
);

INSERT INTO tb_gy_xtcsb (id) VALUES (1);
